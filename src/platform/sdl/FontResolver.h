// Finds an installed font with Japanese glyphs for a face name the game asks for.
#pragma once

#include <string>

class FontResolver {
public:
    // `utf8Face` as the game names it ("メイリオ", "ＭＳ ゴシック", or anything else). Returns the
    // font file, or an empty string when no installed font covers Japanese.
    static std::string Resolve(const std::string& utf8Face);
    // Whether the font file has a glyph for every code point given.
    static bool Covers(const std::string& file, const char32_t* codePoints, int count);
};
