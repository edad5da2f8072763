// Every picture handle of the run, with the copies that drawing needs. Loading a picture reads
// its file and checks its header; its pixels are decoded where it is first drawn, or ahead on
// a helper thread once the title shows (PrepareAhead), which also makes the copies: start-up
// pays only for the title's own pictures. A game that replaces another takes back the handles
// of the one it replaced (MarkSpare), pictures and copies as they are, so the table does not
// grow with every new game.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Picture.h"

struct SDL_Surface;

class ImageStore {
public:
    struct Entry {
        enum State : int { kWaiting, kDecoding, kDecoded, kFailed };
        Picture picture;  // once `state` is kDecoded
        // Who decodes it: the first thread to move it from kWaiting to kDecoding; the others
        // wait for that one.
        std::atomic<int> state{kDecoded};
        std::vector<unsigned char> file;  // the PNG until it is decoded
        std::string path;
        // Blitting copies, [transparent][mirrored], each set once by whichever thread makes it
        // first and owned by the entry. A picture without transparent pixels has one copy for
        // both ways of drawing it, in [1].
        std::atomic<Sprite*> blits[2][2] = {};
        Entry() = default;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry();
    };

    ImageStore() = default;
    ~ImageStore() { StopPreparing(); }
    ImageStore(const ImageStore&) = delete;
    ImageStore& operator=(const ImageStore&) = delete;

    int32_t Load(const char* path);  // -1 on failure, with one line on stderr
    // `total` cells cut row by row; false (and every handle -1) on failure.
    bool LoadCells(const char* path, int total, int columns, int rows, int cellWidth, int cellHeight,
                   int32_t* handlesOut);
    // Every handle given so far becomes spare: the next load of the same file (the same cells
    // of it) takes back the first spare one of it instead of a new handle; a handle is never
    // given another picture.
    void MarkSpare();
    Entry* Find(int32_t handle);  // decoded; null for a handle never given or a damaged picture
    size_t Handles() const { return handles.size(); }
    const Sprite& Blit(Entry& entry, bool transparent, bool mirrored);
    // Starts decoding every picture loaded so far and making its blitting copy, on a helper
    // thread of a low priority, the last loaded first (the screen about to be shown): the copy
    // for its transparency, and for the big opaque pictures (backgrounds, which the scrolling
    // background also draws mirrored) the mirrored one too. Once per store.
    void PrepareAhead();
    void StopPreparing();
    void WaitForPrepared();  // until every copy PrepareAhead started is made
    // Copies made by Blit where a picture was drawn, because none was ready: each costs the
    // frame that draws it.
    int MadeWhereDrawn() const { return madeWhereDrawn.load(); }
    int DecodedPictures() const { return decoded.load(); }  // on any thread, damaged ones too
    void Clear();

private:
    static constexpr int kMirroredFromPixels = 256 * 256;
    struct Handle {
        std::shared_ptr<Entry> entry;  // a picture loaded twice has two handles to one entry
        std::string key;               // what it was loaded as: the file, and the cell's place in it
        bool spare = false;
    };
    int32_t Add(std::shared_ptr<Entry> entry, std::string key);
    int32_t TakeSpare(const std::string& key);
    static const Sprite& Install(std::atomic<Sprite*>& slot, std::unique_ptr<Sprite> made);
    bool Decoded(Entry& entry);
    void Prepare(const std::vector<std::shared_ptr<Entry>>& pictures);
    std::thread preparer;
    std::atomic<bool> stopPreparing{false};
    std::atomic<int> madeWhereDrawn{0};
    std::atomic<int> decoded{0};
    bool preparedOnce = false;
    std::vector<Handle> handles;                      // index + kFirstHandle = the handle
    std::unordered_map<std::string, int32_t> byPath;  // the first handle of each picture file
    // The handles of each key, oldest first: where TakeSpare looks.
    std::unordered_map<std::string, std::vector<int32_t>> byKey;
};

// Copies an SDL surface of any format into a picture; false when it cannot be converted.
bool PictureFromSurface(SDL_Surface* surface, Picture& out);
