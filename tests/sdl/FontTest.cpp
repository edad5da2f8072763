// The game's two Windows faces resolve to installed fonts with Japanese glyphs, of the same
// kind (Meiryo proportional, MS Gothic fixed-width), and text is drawn once per content.
#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "platform.h"
#include "sdl/Backend.h"
#include "sdl/FontResolver.h"

namespace {

// Face names as the game passes them, in Shift-JIS.
constexpr char kMeiryo[] = "\x83\x81\x83\x43\x83\x8a\x83\x49";                        // メイリオ
constexpr char kMsGothic[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック

bool FileHasGlyphs(const std::string& file, std::initializer_list<FcChar32> codePoints) {
    int faces = 0;
    FcPattern* font = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0, nullptr, &faces);
    if (!font) return false;
    FcCharSet* charset = nullptr;
    bool all = FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch;
    for (FcChar32 c : codePoints) all = all && FcCharSetHasChar(charset, c);
    FcPatternDestroy(font);
    return all;
}

// Advance of 'i' and of 'W' at 16 pixels.
std::pair<int, int> Advances(const std::string& file) {
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
    int narrow = -1, wide = -1;
    if (font) {
        TTF_GlyphMetrics(font, 'i', nullptr, nullptr, nullptr, nullptr, &narrow);
        TTF_GlyphMetrics(font, 'W', nullptr, nullptr, nullptr, nullptr, &wide);
        TTF_CloseFont(font);
    }
    return {narrow, wide};
}

TEST(FontResolver, BothFacesResolveToFontsWithJapaneseGlyphsOfTheirKind) {
    std::string meiryo = FontResolver::Resolve("メイリオ");
    std::string gothic = FontResolver::Resolve("ＭＳ ゴシック");
    ASSERT_FALSE(meiryo.empty());
    ASSERT_FALSE(gothic.empty());
    // あ, ア, 漢, 綺, 譚 (the title's rarest kanji)
    EXPECT_TRUE(FileHasGlyphs(meiryo, {0x3042, 0x30A2, 0x6F22, 0x7DBA, 0x8B5A})) << meiryo;
    EXPECT_TRUE(FileHasGlyphs(gothic, {0x3042, 0x30A2, 0x6F22, 0x7DBA, 0x8B5A})) << gothic;
    auto [meiryoI, meiryoW] = Advances(meiryo);
    auto [gothicI, gothicW] = Advances(gothic);
    EXPECT_LT(meiryoI, meiryoW) << "Meiryo's stand-in should be proportional: " << meiryo;
    EXPECT_EQ(gothicI, gothicW) << "MS Gothic's stand-in should be fixed-width: " << gothic;
}

TEST(FontResolver, AnUnknownFaceStillGetsJapaneseGlyphs) {
    std::string file = FontResolver::Resolve("No Such Face");
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(FileHasGlyphs(file, {0x3042, 0x6F22}));
}

class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        platform_hooks::SetHeadless(true);
        ASSERT_EQ(PlatformInit(), 0) << PlatformLastError();
    }
    void TearDown() override { PlatformEnd(); }

    // Counts pixels of the back buffer in the rectangle matching a predicate on 0xRRGGBB.
    template <typename Pred>
    int Count(int x0, int y0, int w, int h, Pred pred) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += pred(Sdl().canvas.PixelAt(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(TextDrawing, EdgedFontDrawsTheOutlineUnderTheText) {
    int32_t font = CreateTextFont(kMeiryo, 24, 5, 3, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    DrawTextWithFont(100, 100, "\x8a\xbf", MakeColor(255, 255, 255), font, MakeColor(255, 0, 0), 0);  // 漢
    auto white = [](uint32_t p) { return p == 0xFFFFFF; };
    auto red = [](uint32_t p) { return p == 0xFF0000; };
    EXPECT_GT(Count(100, 100, 40, 40, white), 20);
    EXPECT_GT(Count(100, 100, 40, 40, red), 20);
    EXPECT_EQ(Count(0, 0, 960, 100, [](uint32_t p) { return p != 0; }), 0);   // nothing above y 100
    EXPECT_EQ(Count(0, 100, 100, 40, [](uint32_t p) { return p != 0; }), 0);  // nothing left of x 100
}

// The attack's name asks the default font for an edge: a dark outline one pixel wide keeps it
// readable over bullets as light as the text, and the text itself stays where it was. The
// counts (the seconds, the frame rate) ask for none and have none.
TEST_F(TextDrawing, TheDefaultFontDrawsTheEdgeAskedForAndCountsGoWithout) {
    const uint32_t yellow = 0xFFFF40;
    auto draw = [&](bool edged) {
        ClearScreen();
        DrawRectangle(0, 0, 400, 100, yellow, 1);
        if (edged)
            DrawTextDefaultFont(100, 40, "Hard 1", MakeColor(255, 255, 255), MakeColor(0, 0, 0));
        else
            DrawTextFormattedDefaultFont(100, 40, MakeColor(255, 255, 255), "Hard %d", 1);
        std::vector<std::pair<int, int>> white, dark, changed;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 400; ++x) {
                uint32_t p = Sdl().canvas.PixelAt(x, y);
                if (p == 0xFFFFFF) white.push_back({x, y});
                if (((p >> 16) & 255) < 64 && ((p >> 8) & 255) < 64 && (p & 255) < 64) dark.push_back({x, y});
                if (p != yellow) changed.push_back({x, y});
            }
        return std::tuple{white, dark, changed};
    };
    const auto [plainWhite, plainDark, plainChanged] = draw(false);
    const auto [edgedWhite, edgedDark, edgedChanged] = draw(true);
    ASSERT_GT(plainWhite.size(), 20u) << "nothing drawn";
    EXPECT_EQ(plainDark.size(), 0u) << "a count drawn with an edge";
    EXPECT_EQ(edgedWhite, plainWhite) << "the edge moved the text";
    EXPECT_GT(edgedDark.size(), plainWhite.size() / 2) << "no dark outline";
    // Every changed pixel of the edged text lies within one pixel (and its smoothing) of the plain text's.
    for (const auto& [x, y] : edgedChanged) {
        bool near = false;
        for (const auto& [px, py] : plainChanged) near = near || (std::abs(px - x) <= 2 && std::abs(py - y) <= 2);
        ASSERT_TRUE(near) << "outline pixel " << x << "," << y << " far from the text";
    }
}

TEST_F(TextDrawing, TheSameTextIsRasterisedOnce) {
    int32_t font = CreateTextFont(kMsGothic, 16, 5, 3, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    int before = Sdl().text.Rasterised();
    for (int frame = 0; frame < 3; ++frame) {
        DrawTextWithFont(0, 0, "Hard", MakeColor(255, 255, 255), font, 0, 0);
        DrawTextFormattedDefaultFont(0, 0, MakeColor(255, 255, 255), "%04.1ffps", 60.0);
    }
    EXPECT_EQ(Sdl().text.Rasterised() - before, 2);
    DrawTextWithFont(0, 0, "Hard", MakeColor(255, 0, 0), font, 0, 0);  // another colour is another text
    EXPECT_EQ(Sdl().text.Rasterised() - before, 3);
}

// The side board's graze count: the word stays put and the count stays right-aligned in its
// four places whatever its value, as the format's padding intends; 10000 grows to the right.
TEST_F(TextDrawing, PaddedCountsStayRightAlignedInAProportionalFace) {
    int32_t font = CreateTextFont(kMeiryo, 30, 2, 3, -1, -1, 0, -1);
    ASSERT_GE(font, 0);
    auto lit = [](uint32_t p) { return p != 0; };
    // The first and last lit columns of the line; counts all ending in 8, so the last glyph is the same.
    auto extent = [&](int count) {
        ClearScreen();
        DrawTextFormatted(722, 250, MakeColor(255, 255, 255), font, "Graze %4d", count);
        int first = -1, last = -1;
        for (int x = 700; x < 960; ++x)
            if (Count(x, 240, 1, 50, lit) > 0) {
                if (first < 0) first = x;
                last = x;
            }
        return std::pair<int, int>{first, last};
    };
    const auto one = extent(8);
    ASSERT_GT(one.second, one.first + 100) << "nothing drawn";
    for (int count : {18, 118, 1118}) EXPECT_EQ(extent(count), one) << "Graze " << count;
    const auto five = extent(11118);
    EXPECT_EQ(five.first, one.first);
    EXPECT_GT(five.second, one.second + 10);
}

TEST_F(TextDrawing, WidthCountsTheGivenBytesInTheDefaultFont) {
    int one = TextWidthDefaultFont("A", 1, 0);
    EXPECT_EQ(one, 8);  // a 16-pixel gothic: half-width characters are 8 pixels
    EXPECT_EQ(TextWidthDefaultFont("ABCD", 2, 0), 2 * one);
    EXPECT_EQ(TextWidthDefaultFont("\x8a\xbf\x8e\x9a", 4, 0), 4 * one);  // 漢字: two full-width characters
    EXPECT_EQ(TextWidthDefaultFont("AB", 0, 0), 0);
}

TEST_F(TextDrawing, FailedFontsDrawNothing) {
    DrawTextWithFont(10, 10, "abc", MakeColor(255, 255, 255), -1, 0, 0);
    DrawTextWithFont(10, 10, "abc", MakeColor(255, 255, 255), 12345, 0, 0);
    DrawTextFormatted(10, 10, MakeColor(255, 255, 255), -1, "%d", 5);
    EXPECT_EQ(Count(0, 0, 960, 720, [](uint32_t p) { return p != 0; }), 0);
}

TEST_F(TextDrawing, TheConsoleKeepsTheLastLines) {
    PrintOnScreen("a");
    PrintOnScreen("b\n");
    PrintOnScreen("c");
    ASSERT_EQ(Sdl().text.ConsoleLines().size(), 2u);
    EXPECT_EQ(Sdl().text.ConsoleLines()[0], "ab");
    EXPECT_EQ(Sdl().text.ConsoleLines()[1], "c");
    for (int i = 0; i < 100; ++i) PrintOnScreen("\nline %d", i);
    EXPECT_EQ(Sdl().text.ConsoleLines().size(), TextRenderer::kConsoleLines);
    EXPECT_EQ(Sdl().text.ConsoleLines().back(), "line 99");
}

}  // namespace

// Texts rendered ahead on the preparer's thread, with fonts of its own, are the texts rendered
// where first drawn, to the pixel: plain and edged, figures in cells, Japanese, bold, the
// default font's outline; drawn over a background that their soft edges mix with.
TEST(TextsAhead, TextsRenderedAheadGiveThePixelsOfTextsRenderedWhereDrawn) {
    struct Case {
        const char* face;  // null: the default font
        int size, thickness;
        const char* text;
        Colour colour;
        Colour edge;
    };
    const Case cases[] = {
        {kMeiryo, 80, 3, "\x96\xb6\x93\x94\xe3Y\xe6\x9d", 0xFFFFFF, 0},  // 霧灯綺譚
        {kMeiryo, 30, 2, "Graze    0", 0xFFFFFF, 0},
        {kMeiryo, 50, 2, "Play", 0x969696, 0},
        {kMsGothic, 24, 2, "\x82\xb1\x82\xea\x82\xaa\x82\xc5\x82\xab\x82\xea\x82\xce", 0xFF6464, 0},  // これができれば
        {kMsGothic, 24, 8, "Bold 12 \x8a\xbf", 0x6464FF, 0x00FF00},
        {nullptr, 0, 0, "\x81\x9c", 0xE60A0A, 0},  // ●
        {nullptr, 0, 0, "Spell 7 \x8a\xbf", 0xFFFFFF, 0x102030},
    };
    constexpr int kRowHeight = 100;
    // Draws every case over a striped background and returns the screen's pixels; `ahead`
    // renders them on the preparer first.
    auto drawAll = [&](bool ahead, int& renderedWhereDrawn, int& renderedAhead, std::vector<int>& widths) {
        platform_hooks::SetHeadless(true);
        EXPECT_EQ(PlatformInit(), 0) << PlatformLastError();
        EXPECT_TRUE(platform_hooks::PreparesTexts());
        std::vector<int32_t> fonts;
        for (const Case& c : cases)
            fonts.push_back(c.face ? CreateTextFont(c.face, c.size, c.thickness, 3, -1, -1, 0, -1) : 0);
        if (ahead) {
            for (size_t i = 0; i < std::size(cases); ++i)
                platform_hooks::PrepareText(cases[i].text, cases[i].colour, fonts[i], cases[i].edge);
            Sdl().text.Preparer().Start();  // as the title's first shown frame does
            Sdl().text.Preparer().WaitUntilDone();
        }
        int before = Sdl().text.Rasterised();
        for (int x = 0; x < 960; x += 6) DrawRectangle(x, 0, x + 3, 720, MakeColor(x % 256, 90, 200 - x % 200), 1);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const int y = 5 + kRowHeight * static_cast<int>(i);
            if (cases[i].face)
                DrawTextWithFont(10, y, cases[i].text, cases[i].colour, fonts[i], cases[i].edge, 0);
            else
                DrawTextDefaultFont(10, y, cases[i].text, cases[i].colour, cases[i].edge);
        }
        renderedWhereDrawn = Sdl().text.Rasterised() - before;
        renderedAhead = Sdl().text.Preparer().Made();
        widths.clear();  // measured ahead too, for the default font's texts (the attacks' names)
        for (const Case& c : cases)
            if (!c.face) widths.push_back(TextWidthDefaultFont(c.text, static_cast<int>(std::strlen(c.text)), 0));
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 960; ++x) pixels.push_back(Sdl().canvas.PixelAt(x, y));
        PlatformEnd();
        return pixels;
    };
    int whereDrawn = 0, ahead = 0;
    std::vector<int> widthsAhead, widthsOnTheSpot;
    std::vector<uint32_t> prepared = drawAll(true, whereDrawn, ahead, widthsAhead);
    EXPECT_EQ(ahead, static_cast<int>(std::size(cases)));
    EXPECT_EQ(whereDrawn, 0) << "a text prepared ahead was rendered again where drawn";
    std::vector<uint32_t> onTheSpot = drawAll(false, whereDrawn, ahead, widthsOnTheSpot);
    EXPECT_EQ(whereDrawn, static_cast<int>(std::size(cases)));
    EXPECT_EQ(widthsAhead, widthsOnTheSpot);
    ASSERT_EQ(prepared.size(), onTheSpot.size());
    for (size_t i = 0; i < prepared.size(); ++i)
        ASSERT_EQ(prepared[i], onTheSpot[i])
            << "at " << i % 960 << "," << i / 960 << " (row " << i / 960 / kRowHeight << ")";
    // The texts are drawn at all: each row differs from the bare background somewhere.
    EXPECT_NE(prepared[(5 + 20) * 960 + 30], prepared[(5 + 20) * 960 + 900]);
}
