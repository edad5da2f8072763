#include "FontResolver.h"

#if defined(__EMSCRIPTEN__)

#include <SDL_ttf.h>

// The browser page has no installed fonts: it preloads the two that the game's faces resolve
// to on Debian, so that its texts are drawn pixel for pixel as on the desktop.
std::string FontResolver::Resolve(const std::string& utf8Face) {
    // ＭＳ ゴシック: the fixed-width gothic; every other face, Meiryo first, the proportional one.
    if (utf8Face == "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF" ||
        utf8Face == "MS Gothic")
        return "/dat/fonts/ipag.ttf";
    return "/dat/fonts/ipaexg.ttf";
}

bool FontResolver::Covers(const std::string& file, const char32_t* codePoints, int count) {
    TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
    if (!font) return false;
    bool all = true;
    for (int i = 0; all && i < count; ++i) all = TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoints[i])) != 0;
    TTF_CloseFont(font);
    return all;
}

#else

#include <fontconfig/fontconfig.h>

#include <vector>

namespace {

// Kana and a kanji: a font with these has the glyphs the game's texts need.
constexpr char32_t kJapaneseProbe[] = {U'\u3042', U'\u30A2', U'\u6F22', U'\u5B57'};

// The Windows faces the game names, each followed by installed faces of a similar look:
// Meiryo is a proportional gothic, MS Gothic a fixed-width one.
std::vector<const char*> Families(const std::string& face) {
    if (face == "\xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xAA\xE3\x82\xAA" || face == "Meiryo")  // メイリオ
        return {"Meiryo", "IPAexGothic", "IPAPGothic", "Noto Sans CJK JP", "VL PGothic", "sans-serif"};
    // ＭＳ ゴシック
    if (face == "\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF" || face == "MS Gothic")
        return {"MS Gothic", "IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic", "monospace"};
    return {face.c_str(), "IPAexGothic", "IPAGothic", "sans-serif"};
}

bool PatternCovers(FcPattern* font) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
    for (char32_t c : kJapaneseProbe)
        if (!FcCharSetHasChar(charset, c)) return false;
    return true;
}

std::string FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(file);
}

}  // namespace

std::string FontResolver::Resolve(const std::string& utf8Face) {
    if (!FcInit()) return {};
    FcPattern* pattern = FcPatternCreate();
    for (const char* family : Families(utf8Face))
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    // The best match by family first; should it lack Japanese glyphs, the best one that has them.
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    std::string file;
    for (int i = 0; sorted && i < sorted->nfont && file.empty(); ++i)
        if (PatternCovers(sorted->fonts[i])) file = FileOf(sorted->fonts[i]);
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return file;
}

bool FontResolver::Covers(const std::string& file, const char32_t* codePoints, int count) {
    int faces = 0;
    FcBlanks* blanks = nullptr;
    FcPattern* font = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, blanks, &faces);
    if (!font) return false;
    FcCharSet* charset = nullptr;
    bool all = FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch;
    for (int i = 0; all && i < count; ++i) all = FcCharSetHasChar(charset, codePoints[i]);
    FcPatternDestroy(font);
    return all;
}

#endif
