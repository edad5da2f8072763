// Fonts, the cache of rendered texts and the on-screen console.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Picture.h"
#include "TextPreparer.h"

class Canvas;
typedef struct _TTF_Font TTF_Font;

class TextRenderer {
public:
    static constexpr int32_t kDefaultFont = 0;
    static constexpr size_t kCacheEntries = 512;
    static constexpr size_t kConsoleLines = 40;

    TextRenderer();
    ~TextRenderer() { Close(); }
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool Open();  // the default font; false when no Japanese font is installed
    void Close();

    int32_t CreateFont(const char* sjisFace, int size, int thickness, int fontType, int edgeSize);
    // Every font made so far becomes spare: the next request for the same face, size, thickness,
    // type and edge takes it back instead of opening the face again.
    void MarkSpare();
    // The text's sprite as drawn, or null when nothing was drawn. An edged font draws its
    // outline in `edgeRgb`; without an edge colour no outline is drawn. The default font is
    // edged by one pixel around the text, which stays where it would be without the edge;
    // `drawnX`/`drawnY` say where the sprite went.
    const Sprite* Draw(Canvas& canvas, int x, int y, const char* sjisText, uint32_t rgb, int32_t font,
                       std::optional<uint32_t> edgeRgb, int* drawnX = nullptr, int* drawnY = nullptr);
    int Width(const char* sjisText, int lengthInBytes);  // in the default font
    // Renders the text as Draw would, ahead, on a helper thread: its first Draw takes it ready.
    void Prepare(int32_t font, const char* sjisText, uint32_t rgb, std::optional<uint32_t> edgeRgb);
    TextPreparer& Preparer() { return preparer; }

    void Print(const std::string& sjisText);
    void DrawConsole(Canvas& canvas);

    const std::deque<std::string>& ConsoleLines() const { return console; }
    size_t CachedTexts() const { return cache.size(); }
    int Rasterised() const { return rasterised; }  // texts rendered where first drawn since Open

private:
    struct Font {
        TTF_Font* face = nullptr;
        TTF_Font* edge = nullptr;  // the same face with an outline, for edged fonts
        int edgeSize = 0;
        std::string key;  // what it was made from: a spare is taken only by the same request
        bool spare = false;
        TextPreparer::Face source;  // to open the same font on the preparer's thread
    };
    struct Cached {
        std::string key;
        Sprite sprite;
    };

    Font* Find(int32_t font);
    static std::string KeyOf(const Font& font, uint32_t rgb, uint32_t edgeKey, const char* sjisText);
    const Sprite* Render(Canvas& canvas, int32_t font, const char* sjisText, uint32_t rgb,
                         std::optional<uint32_t> edgeRgb);

    std::vector<Font> fonts;  // index = handle; 0 is the default font
    std::list<Cached> cache;  // most recently used first
    std::unordered_map<std::string, std::list<Cached>::iterator> index;
    std::deque<std::string> console;
    bool consoleLineEnded = false;
    int rasterised = 0;
    TextPreparer preparer;
};
