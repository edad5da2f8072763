/*
 * Turns Shift-JIS strings into sprites and draws them, for game text and for the console alike.
 * Draw goes through Render, which looks in the cache of recent texts, then asks the preparer for a
 * finished sprite, and otherwise draws the text on the spot. Prepare fills the preparer ahead of
 * time and has to build the same key as Render for its work to be found. Open puts the default
 * font at handle 0 before CreateFont adds others, and handles stay valid until Close.
 */
#include "TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "Canvas.h"
#include "FontResolver.h"
#include "ImageStore.h"
#include "SjisText.h"
#include "TabularFigures.h"

namespace {

constexpr int kDefaultFontSize = 16;
// The `fontType` for which CreateFont opens an outline font as well; other types get the plain
// face alone.
constexpr int kEdgedFontType = 3;
// The default font's outline, where a call asks for one: a dark pixel around the text keeps a
// name readable over bullets of its own colour.
constexpr int kDefaultEdgeSize = 1;

// Takes 0xRRGGBB and ignores the top byte: 0x3366CC becomes 0x33, 0x66, 0xCC, fully opaque.
SDL_Color ColourOf(uint32_t rgb) {
    return SDL_Color{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
}

// The text over its outline, both ARGB8888 from SDL_ttf, with the sums of SDL's blitter on x86
// (its MMX path: each channel s * a / 256 + d * (255 - a) / 256, alpha as a channel of weight
// 255), written out so that every machine and the browser, whose SDL has only its plain C
// path with other roundings, lay the text the same to the pixel.
void LayOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            const Uint32 s = from[sx];
            const Uint32 a = s >> 24;
            // Skipped, not computed: the sums below would turn an untouched 255 into 255 * 255 >>
            // 8 = 254.
            if (a == 0) continue;
            // Copied for the same reason, so solid text keeps its exact colour.
            if (a == 255) {
                to[dx] = s;
                continue;
            }
            const Uint32 d = to[dx];
            Uint32 out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const Uint32 weight = shift == 24 ? 255 : a;
                // With a = 128, a channel of 200 over 100 gives (200 * 128 >> 8) + (100 * 127 >>
                // 8) = 100 + 49 = 149. Alpha 128 over 255 gives 127 + 126 = 253.
                const Uint32 v = (((s >> shift) & 255) * weight >> 8) + (((d >> shift) & 255) * (255 - a) >> 8);
                out |= (v > 255 ? 255 : v) << shift;
            }
            to[dx] = out;
        }
    }
}

// The outline in the edge colour under the text, offset by the outline's width.
SDL_Surface* RenderEdged(TTF_Font* face, TTF_Font* edge, int edgeSize, const std::string& text, uint32_t rgb,
                         uint32_t edgeRgb) {
    SDL_Surface* outline = TTF_RenderUTF8_Blended(edge, text.c_str(), ColourOf(edgeRgb));
    SDL_Surface* body = TTF_RenderUTF8_Blended(face, text.c_str(), ColourOf(rgb));
    // A failed outline still leaves the plain text; a failed body gives null. Whichever surface is
    // returned belongs to the caller.
    if (!outline || !body) {
        if (outline) SDL_FreeSurface(outline);
        return body;
    }
    LayOver(outline, body, edgeSize, edgeSize);
    SDL_FreeSurface(body);
    return outline;
}

void CloseFace(TTF_Font* face) {
    // The preparer's thread may be opening or closing a font of its own at this moment.
    std::lock_guard<std::mutex> hold(TextPreparer::FontLock());
    TTF_CloseFont(face);
}

// A text in its colour over its outline (when `edge` is given), figures in even cells.
SDL_Surface* DrawText(TTF_Font* face, TTF_Font* edge, int edgeSize, const std::string& text, uint32_t rgb,
                      uint32_t edgeKey) {
    // Runs on the preparer's thread too, so it works from its arguments alone and touches no
    // renderer state. When the figure layout gives null, the text is drawn in the face's own
    // spacing instead.
    SDL_Surface* surface = nullptr;
    if (tabular_figures::HasFigures(text))
        surface = tabular_figures::Render(face, edge, edgeSize, text, ColourOf(rgb), ColourOf(edgeKey));
    if (!surface)
        surface = edge ? RenderEdged(face, edge, edgeSize, text, rgb, edgeKey)
                       : TTF_RenderUTF8_Blended(face, text.c_str(), ColourOf(rgb));
    return surface;
}

}  // namespace

TextRenderer::TextRenderer() : preparer(DrawText) {}

bool TextRenderer::Open() {
    // Starting from an empty list is what gives the default font index 0.
    Close();
    if (!TTF_WasInit() && TTF_Init() != 0) return false;
    // ＭＳ ゴシック: the fixed-width gothic the default font stands for.
    std::string file = FontResolver::Resolve(
        "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
    Font font;
    std::string why = "no installed font has Japanese glyphs";
    if (!file.empty()) font.face = TextPreparer::OpenFace(file, kDefaultFontSize, 0, why);
    if (!font.face)
        std::fprintf(stderr, "kiritou: cannot load the default font%s%s: %s\n", file.empty() ? "" : " ", file.c_str(),
                     why.c_str());
    // A missing outline is no failure: `edgeSize` stays 0 and the default font is drawn plain.
    if (font.face) font.edge = TextPreparer::OpenFace(file, kDefaultFontSize, 0, why);
    if (font.edge) {
        TTF_SetFontOutline(font.edge, kDefaultEdgeSize);
        font.edgeSize = kDefaultEdgeSize;
    }
    // The prefix sets this key apart from CreateFont's, which begin with the file, so a request
    // for the same file does not take over handle 0 once it is marked spare.
    font.key = "default|" + file;
    font.source = TextPreparer::Face{file, kDefaultFontSize, 0, font.edgeSize, font.key};
    // Added even when the face failed to load, so that handle 0 stays reserved; Find then refuses
    // it.
    fonts.push_back(font);
    rasterised = 0;
    return font.face != nullptr;
}

void TextRenderer::Close() {
    // Also forgets which texts were queued, so they can be prepared again for the cache emptied
    // below. The thread has to be started anew afterwards.
    preparer.Stop();
    for (Font& f : fonts) {
        if (f.face) CloseFace(f.face);
        if (f.edge) CloseFace(f.edge);
    }
    fonts.clear();
    cache.clear();
    index.clear();
    console.clear();
    consoleLineEnded = false;
}

int32_t TextRenderer::CreateFont(const char* sjisFace, int size, int thickness, int fontType, int edgeSize) {
    std::string face = SjisToUtf8(sjisFace);
    std::string file = FontResolver::Resolve(face);
    // Settled before the key is built, so sizes 0 and 16 count as the same request.
    if (size <= 0) size = kDefaultFontSize;
    const std::string key = file + '|' + std::to_string(size) + '|' + std::to_string(thickness) + '|' +
                            std::to_string(fontType) + '|' + std::to_string(edgeSize);
    // A font still in use is not shared: asking twice without MarkSpare gives two handles. A spare
    // comes back under its old handle, and its cached texts still match because the key is
    // unchanged.
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (!fonts[i].spare || fonts[i].key != key) continue;
        fonts[i].spare = false;
        return static_cast<int32_t>(i);
    }
    Font font;
    font.key = key;
    std::string why = "no installed font has Japanese glyphs";
    if (!file.empty()) font.face = TextPreparer::OpenFace(file, size, thickness, why);
    if (!font.face) {
        std::fprintf(stderr, "kiritou: cannot load font %s%s%s: %s\n", face.c_str(), file.empty() ? "" : " from ",
                     file.c_str(), why.c_str());
        return -1;
    }
    // An edge size of 0 or less becomes 1. If the outline cannot be opened, the font is kept and
    // drawn without an edge.
    if (fontType == kEdgedFontType) {
        font.edgeSize = edgeSize > 0 ? edgeSize : 1;
        font.edge = TextPreparer::OpenFace(file, size, thickness, why);
        if (font.edge) TTF_SetFontOutline(font.edge, font.edgeSize);
    }
    // Carries the same key as the font, so widths measured by the preparer can be looked up under
    // it.
    font.source = TextPreparer::Face{file, size, thickness, font.edge ? font.edgeSize : 0, key};
    fonts.push_back(font);
    return static_cast<int32_t>(fonts.size()) - 1;
}

void TextRenderer::MarkSpare() {
    for (Font& font : fonts) font.spare = true;
}

TextRenderer::Font* TextRenderer::Find(int32_t font) {
    if (font < 0 || font >= static_cast<int32_t>(fonts.size()) || !fonts[font].face) return nullptr;
    return &fonts[font];
}

// Made from the font's key, not its handle, so two fonts from the same request share cached texts.
// Both colours go in as four raw bytes each, which keeps the text's start at a fixed place after
// the font's part.
std::string TextRenderer::KeyOf(const Font& font, uint32_t rgb, uint32_t edgeKey, const char* sjisText) {
    std::string key = font.key;
    key += '\0';
    key.append(reinterpret_cast<const char*>(&rgb), sizeof rgb);
    key.append(reinterpret_cast<const char*>(&edgeKey), sizeof edgeKey);
    key.append(sjisText);
    return key;
}

const Sprite* TextRenderer::Render(Canvas& canvas, int32_t fontHandle, const char* sjisText, uint32_t rgb,
                                   std::optional<uint32_t> edgeRgb) {
    Font* font = Find(fontHandle);
    if (!font || !sjisText || !*sjisText) return nullptr;
    TTF_Font* edge = edgeRgb ? font->edge : nullptr;
    // Colours are 24-bit: the top byte tells an edged text from a plain one.
    const uint32_t edgeKey = edge ? *edgeRgb : 0xFF000000u;
    const std::string key = KeyOf(*font, rgb, edgeKey, sjisText);
    auto hit = index.find(key);
    if (hit != index.end()) {
        // Moving the node within the list leaves its iterator in `index` valid, so the map needs
        // no update.
        cache.splice(cache.begin(), cache, hit->second);
        // The pointer holds until the entry is dropped for a newer text or Close empties the
        // cache.
        return &cache.front().sprite;
    }
    // Also none while the helper is still at work on it: the frame does not wait but draws the
    // text itself.
    std::optional<Sprite> sprite = preparer.Take(key);
    if (!sprite) {
        SDL_Surface* surface = DrawText(font->face, edge, font->edgeSize, SjisToUtf8(sjisText), rgb, edgeKey);
        // Failures are not cached, so the next draw of this text tries again.
        if (!surface) return nullptr;
        Picture picture;
        bool ok = PictureFromSurface(surface, picture);
        SDL_FreeSurface(surface);
        if (!ok) return nullptr;
        ++rasterised;
        sprite = MakeSprite(picture, false);
    }
    if (cache.size() >= kCacheEntries) {
        canvas.Forget();  // the queued drawing may still use the text that goes
        // The map entry goes first, since its key is read from the cache entry that the next step
        // destroys.
        index.erase(cache.back().key);
        cache.pop_back();
    }
    cache.push_front(Cached{key, std::move(*sprite)});
    index[key] = cache.begin();
    return &cache.front().sprite;
}

void TextRenderer::Prepare(int32_t fontHandle, const char* sjisText, uint32_t rgb, std::optional<uint32_t> edgeRgb) {
    Font* font = Find(fontHandle);
    if (!font || !sjisText || !*sjisText) return;
    const bool edged = edgeRgb && font->edge;
    const uint32_t edgeKey = edged ? *edgeRgb : 0xFF000000u;
    std::string key = KeyOf(*font, rgb, edgeKey, sjisText);
    // Leaves the order of the cache alone: preparing a text does not count as using it.
    if (index.count(key) != 0) return;
    preparer.Add(TextPreparer::Job{font->source, edged, SjisToUtf8(sjisText), rgb, edgeKey, std::move(key)});
}

const Sprite* TextRenderer::Draw(Canvas& canvas, int x, int y, const char* sjisText, uint32_t rgb, int32_t font,
                                 std::optional<uint32_t> edgeRgb, int* drawnX, int* drawnY) {
    const Sprite* sprite = Render(canvas, font, sjisText, rgb, edgeRgb);
    // The outline makes the sprite larger on every side, so it starts one pixel up and left: text
    // asked for at (100, 50) is drawn from (99, 49) and its letters stay put. Fonts from
    // CreateFont are not shifted.
    if (font == kDefaultFont && edgeRgb && fonts[kDefaultFont].edge) {
        x -= fonts[kDefaultFont].edgeSize;
        y -= fonts[kDefaultFont].edgeSize;
    }
    if (sprite) canvas.DrawSprite(*sprite, x, y);
    // Reported even when nothing was drawn.
    if (drawnX) *drawnX = x;
    if (drawnY) *drawnY = y;
    return sprite;
}

int TextRenderer::Width(const char* sjisText, int lengthInBytes) {
    Font* font = Find(kDefaultFont);
    if (!font || !sjisText || lengthInBytes <= 0) return 0;
    // Stops at the end of the string when the given length runs past it.
    size_t length = strnlen(sjisText, static_cast<size_t>(lengthInBytes));
    const std::string text = SjisToUtf8(sjisText, length);
    // Saves measuring here what the helper has already measured in its copy of the same font.
    if (std::optional<int> measured = preparer.Width(TextPreparer::WidthKey(font->key, text))) return *measured;
    int width = 0;
    if (TTF_SizeUTF8(font->face, text.c_str(), &width, nullptr) != 0) return 0;
    return width;
}

// Like a terminal: text continues the last line until a line break.
void TextRenderer::Print(const std::string& sjisText) {
    for (char c : sjisText) {
        // A line break only sets the flag, and the next character opens the new row. So "ab\n"
        // leaves one row, not an empty second one, while "a\n\nb" gives "a", an empty row and "b".
        // Going byte by byte is sound in Shift-JIS, where no second byte of a character equals a
        // line break.
        if (console.empty() || consoleLineEnded) {
            console.emplace_back();
            consoleLineEnded = false;
        }
        if (c == '\n') {
            consoleLineEnded = true;
        } else {
            console.back() += c;
        }
    }
    while (console.size() > kConsoleLines) console.pop_front();
}

void TextRenderer::DrawConsole(Canvas& canvas) {
    int y = 0;
    for (const std::string& line : console) {
        // An empty row draws nothing but still takes its 16 pixels, so the fourth row is at y = 48
        // whatever stands above it. Rows go through the text cache, so unchanged ones are not
        // rendered anew each frame while they stay in it.
        Draw(canvas, 0, y, line.c_str(), 0xFFFFFF, kDefaultFont, std::nullopt);
        y += kDefaultFontSize;
    }
}
