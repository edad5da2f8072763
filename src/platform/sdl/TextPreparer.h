// Texts rendered ahead of their first draw, on a helper thread with fonts of its own (a
// FreeType face serves one thread at a time), so that the frame that first shows a text only
// takes its finished sprite.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "Picture.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

class TextPreparer {
public:
    // What a font is opened from: the same file, size, thickness and outline give the same
    // glyphs on any thread.
    struct Face {
        std::string file;
        int size = 0;
        int thickness = 0;
        int edgeSize = 0;  // 0: no outline face
        std::string key;   // the same for the same four above
    };
    struct Job {
        Face face;
        bool edged = false;  // drawn with the outline face
        std::string utf8;
        uint32_t rgb = 0;
        uint32_t edgeRgb = 0;
        std::string key;  // the renderer's cache key
    };
    // The one way the renderer draws a text into a surface (null when nothing is drawn).
    using Draw = SDL_Surface* (*)(TTF_Font* face, TTF_Font* edge, int edgeSize, const std::string& utf8, uint32_t rgb,
                                  uint32_t edgeRgb);

    explicit TextPreparer(Draw draw) : draw(draw) {}
    ~TextPreparer() { Stop(); }
    TextPreparer(const TextPreparer&) = delete;
    TextPreparer& operator=(const TextPreparer&) = delete;

    // Queues a text; a key queued before is left alone.
    void Add(Job job);
    // The thread starts on what is queued and what is queued later; again after a Stop.
    void Start();
    // The finished sprite for `key`, taken out; none when it is not (yet) made.
    std::optional<Sprite> Take(const std::string& key);
    // The width of a queued text in its face (TTF_SizeUTF8's), by WidthKey; none when not
    // (yet) measured.
    std::optional<int> Width(const std::string& widthKey) const;
    static std::string WidthKey(const std::string& faceKey, const std::string& utf8);
    void WaitUntilDone();  // every text queued so far is made (or failed)
    void Stop();           // the thread ends, its fonts are closed, what was not taken goes
    int Made() const;      // texts made since the last Stop

    // Held while any thread opens or closes a font: the faces share one FreeType library.
    static std::mutex& FontLock();
    // Opened as carefully as the game's own files: a font file that fontconfig's cache still
    // lists may have been replaced by anything since. Null with `why` set on failure.
    static TTF_Font* OpenFace(const std::string& file, int size, int thickness, std::string& why);

private:
    TTF_Font* FaceFor(const Face& face, bool edged);
    void Run();

    Draw draw;
    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> queue;
    std::unordered_set<std::string> queued;  // every key ever queued since the last Stop
    std::unordered_map<std::string, Sprite> done;
    std::unordered_map<std::string, int> widths;
    int busy = 0;  // jobs taken from the queue and not yet finished
    int made = 0;
    bool stopping = false;
    std::thread worker;
    // The thread's own fonts, by face key (touched by the thread only).
    std::unordered_map<std::string, TTF_Font*> faces, edges;
};
