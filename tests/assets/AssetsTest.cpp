// The generated pictures, sounds, music and conversation script under build/dat: sizes the
// game's drawing relies on, audible sounds of the right length, seamless music loops, a
// script the game's own reader accepts, and a generator that gives the same bytes every run.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "formats/Cp932.h"
#include "platform.h"

extern const unsigned char kWindowIconPng[];
extern const unsigned long kWindowIconPngSize;

namespace {

namespace fs = std::filesystem;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// A picture converted to RGBA bytes, freed on leaving the scope.
class Picture {
public:
    explicit Picture(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (raw) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    explicit Picture(SDL_Surface* raw) {
        if (raw) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() { SDL_FreeSurface(s_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return s_ != nullptr; }
    int w() const { return s_ ? s_->w : 0; }
    int h() const { return s_ ? s_->h : 0; }
    Rgba at(int x, int y) const {
        const auto* p = static_cast<const unsigned char*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* s_ = nullptr;
};

struct Size {
    const char* path;
    int w, h;
};

// Sheets: columns x cell width by rows x cell height.
const Size kPictures[] = {
    {"dat/img/bullet/00.small.png", 8 * 16, 16},
    {"dat/img/bullet/01.barrier.png", 8 * 28, 30},
    {"dat/img/bullet/02.sparkSmall.png", 8 * 38, 38},
    {"dat/img/bullet/03.kome.png", 8 * 18, 31},
    {"dat/img/bullet/04.umaibo.png", 8 * 64, 64},
    {"dat/img/bullet/05.sparkBig.png", 8 * 76, 76},
    {"dat/img/bullet/06.kodama.png", 8 * 32, 32},
    {"dat/img/bullet/07.yosei.png", 8 * 54, 54},
    {"dat/img/bullet/08.ring.png", 8 * 36, 36},
    {"dat/img/bullet/09.ame.png", 8 * 30, 57},
    {"dat/img/bullet/10.tama.png", 8 * 62, 62},
    {"dat/img/bullet/11.odama.png", 8 * 108, 108},
    {"dat/img/bullet/12.laser.png", 8 * 12, 240},
    {"dat/img/bullet/13.ofuda.png", 4 * 30, 2 * 49},
    {"dat/img/bullet/14.star.png", 8 * 34, 34},
    {"dat/img/bullet/15.rain.png", 8 * 20, 34},
    {"dat/img/bullet/16.rainbow.png", 8 * 20, 20},
    {"dat/img/bullet/17.bkumaibo.png", 8 * 28, 40},
    {"dat/img/bullet/18.tubu.png", 9 * 12, 18},
    {"dat/img/bullet/laserBody0.png", 2 * 60, 920},
    {"dat/img/bullet/laserBody1.png", 2 * 60, 920},
    {"dat/img/bullet/laserBody2.png", 8 * 12, 240},
    {"dat/img/bullet/laserRoot0.png", 2 * 60, 60},
    {"dat/img/bullet/laserRoot1.png", 2 * 10, 10},
    {"dat/img/bullet/laserRoot2.png", 2 * 60, 60},
    // The season pictures are both the still shown at the field's centre (left edge at -14)
    // and the strip tiles placed at -14 and 686: 700 wide, so the two line up exactly.
    {"dat/img/back/normal/spring.png", 700, 720},
    {"dat/img/back/normal/summer.png", 700, 720},
    {"dat/img/back/normal/autumn.png", 700, 720},
    {"dat/img/back/normal/winter.png", 700, 720},
    {"dat/img/back/normal/katakana.png", 672, 720},
    {"dat/img/back/normal/shiki.png", 672, 720},
    {"dat/img/back/01spell/00.png", 672, 879},
    {"dat/img/back/01spell/01.png", 672, 879},
    {"dat/img/back/menu/katakana.png", 960, 720},
    {"dat/img/back/menu/narabi.png", 960, 720},
    {"dat/img/board/20.png", 288, 720},
    {"dat/img/back/texture/sakura.png", 500, 500},
    {"dat/img/back/texture/taiyo.png", 500, 500},
    {"dat/img/back/texture/kaede.png", 500, 500},
    {"dat/img/back/texture/yuki.png", 500, 500},
    {"dat/img/back/image0.png", 480, 480},
    {"dat/img/back/image1.png", 480, 480},
    {"dat/img/back/clear.png", 320, 120},
    {"dat/img/char/enex.png", 20, 20},
    {"dat/img/char/atari.png", 20, 20},
    {"dat/img/char/shibuki/think.png", 40, 52},
    {"dat/img/char/shibuki/big1.png", 672, 720},
    {"dat/img/char/velquin.png", 18, 18},
    {"dat/img/char/bl_00.png", 12, 24},
    {"dat/img/char/bl_01.png", 12, 24},
    {"dat/img/char/bom.png", 256, 512},
    {"dat/img/char/minmin/shunmin0.png", 80, 96},
    {"dat/img/char/minmin/kamin0.png", 80, 96},
    {"dat/img/char/minmin/akikaze0.png", 80, 96},
    {"dat/img/char/minmin/toumin0.png", 80, 96},
    {"dat/img/char/minmin/tomei.png", 80, 96},
    {"dat/img/char/shikigami/sun.png", 56, 56},
    {"dat/img/char/face/shibuki.png", 440, 520},
    {"dat/img/char/face/shunmin.png", 440, 520},
    {"dat/img/char/face/kamin.png", 440, 520},
    {"dat/img/char/face/akikaze.png", 440, 520},
    {"dat/img/char/face/toumin.png", 440, 520},
};

TEST(AssetPictures, EveryPictureLoadsAtTheSizeItsDrawingNeeds) {
    for (const Size& s : kPictures) {
        Picture p(s.path);
        ASSERT_TRUE(p.ok()) << s.path << ": " << IMG_GetError();
        EXPECT_EQ(p.w(), s.w) << s.path;
        EXPECT_EQ(p.h(), s.h) << s.path;
    }
}

struct Sheet {
    const char* path;
    int columns, rows, w, h;
};

const Sheet kBulletSheets[] = {
    {"00.small", 8, 1, 16, 16},  {"01.barrier", 8, 1, 28, 30}, {"02.sparkSmall", 8, 1, 38, 38},
    {"03.kome", 8, 1, 18, 31},   {"04.umaibo", 8, 1, 64, 64},  {"05.sparkBig", 8, 1, 76, 76},
    {"06.kodama", 8, 1, 32, 32}, {"07.yosei", 8, 1, 54, 54},   {"08.ring", 8, 1, 36, 36},
    {"09.ame", 8, 1, 30, 57},    {"10.tama", 8, 1, 62, 62},    {"11.odama", 8, 1, 108, 108},
    {"12.laser", 8, 1, 12, 240}, {"13.ofuda", 4, 2, 30, 49},   {"14.star", 8, 1, 34, 34},
    {"15.rain", 8, 1, 20, 34},   {"16.rainbow", 8, 1, 20, 20}, {"17.bkumaibo", 8, 1, 28, 40},
    {"18.tubu", 9, 1, 12, 18},
};

// Bullets turn about their cell's centre: each sprite must sit centred across its cell and
// fade out before the cell's edge, or turning bullets would show cut-off edges.
TEST(AssetPictures, BulletSpritesAreCentredAndStayInsideTheirCells) {
    for (const Sheet& s : kBulletSheets) {
        Picture p(std::string("dat/img/bullet/") + s.path + ".png");
        ASSERT_TRUE(p.ok()) << s.path;
        for (int cell = 0; cell < s.columns * s.rows; ++cell) {
            const int x0 = (cell % s.columns) * s.w, y0 = (cell / s.columns) * s.h;
            double mass = 0, mx = 0;
            int edge = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    int a = p.at(x0 + x, y0 + y).a;
                    mass += a;
                    mx += a * (x + 0.5);
                    if (x == 0 || y == 0 || x == s.w - 1 || y == s.h - 1) edge = std::max(edge, a);
                }
            ASSERT_GT(mass, 0) << s.path << " cell " << cell << " is empty";
            EXPECT_NEAR(mx / mass, s.w / 2.0, 0.6) << s.path << " cell " << cell;
            EXPECT_LT(edge, 96) << s.path << " cell " << cell << " touches its edge";
        }
    }
}

// Every sheet has its colours in the same order, so an attack's colour index means the same
// colour whatever the bullet kind.
TEST(AssetPictures, BulletColoursFollowOneOrderOnEverySheet) {
    const Rgba palette[8] = {{255, 42, 60},  {255, 140, 26}, {255, 217, 26}, {62, 224, 58},
                             {34, 220, 234}, {58, 100, 255}, {164, 72, 255}, {255, 79, 196}};
    for (const Sheet& s : kBulletSheets) {
        Picture p(std::string("dat/img/bullet/") + s.path + ".png");
        if (!p.ok()) {
            ADD_FAILURE() << "no bullet sheet " << s.path;
            continue;
        }
        for (int cell = 0; cell < 8; ++cell) {
            const int x0 = (cell % s.columns) * s.w, y0 = (cell / s.columns) * s.h;
            double r = 0, g = 0, b = 0, n = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    Rgba c = p.at(x0 + x, y0 + y);
                    int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
                    if (c.a < 200 || hi - lo < 90) continue;  // the white core and soft halo say nothing
                    r += c.r, g += c.g, b += c.b, n += 1;
                }
            ASSERT_GT(n, 0) << s.path << " cell " << cell << " has no coloured rim";
            int best = -1;
            double bestD = 1e9;
            for (int k = 0; k < 8; ++k) {
                double d = std::pow(r / n - palette[k].r, 2) + std::pow(g / n - palette[k].g, 2) +
                           std::pow(b / n - palette[k].b, 2);
                if (d < bestD) bestD = d, best = k;
            }
            EXPECT_EQ(best, cell) << s.path << " cell " << cell;
        }
    }
}

double RowDifference(const Picture& a, int ya, const Picture& b, int yb) {
    double sum = 0;
    for (int x = 0; x < a.w(); ++x) {
        Rgba p = a.at(x, ya), q = b.at(x, yb);
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum / (3.0 * a.w());
}

// The spell background stacks 00, 01, 00, 01 down the field: both joins must be invisible,
// no rougher than two neighbouring rows inside a tile.
TEST(AssetPictures, SpellTilesJoinSeamlesslyWhenStacked) {
    Picture top("dat/img/back/01spell/00.png"), bottom("dat/img/back/01spell/01.png");
    ASSERT_TRUE(top.ok() && bottom.ok());
    double inside = 0;
    for (int y = 100; y < 110; ++y) inside = std::max(inside, RowDifference(top, y, top, y + 1));
    EXPECT_LE(RowDifference(top, 878, bottom, 0), inside + 1.0);
    EXPECT_LE(RowDifference(bottom, 878, top, 0), inside + 1.0);
}

// The board's texts (white with a black edge) sit at y 150 to 380 from x 722: that band must
// stay dark and plain.
TEST(AssetPictures, SideBoardLeavesItsTextBandDark) {
    Picture board("dat/img/board/20.png");
    ASSERT_TRUE(board.ok());
    for (int y = 140; y < 400; y += 2)
        for (int x = 40; x < 280; x += 2) {
            Rgba c = board.at(x, y);
            ASSERT_LT(c.r + c.g + c.b, 3 * 80) << "at " << x << "," << y;
        }
}

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double Luminance(double r, double g, double b) {
    auto linear = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// How many times brighter a colour of luminance `front` stands than a background of luminance
// `back`, as a contrast ratio (below 1 when the background is the brighter).
double StandsOut(double front, double back) { return (front + 0.05) / (back + 0.05); }

// The darkest coloured rim of any bullet of any colour (blue, about 0.17): what must stand out
// against every background.
double DarkestBulletRim() {
    double darkest = 1;
    for (const Sheet& s : kBulletSheets) {
        Picture p(std::string("dat/img/bullet/") + s.path + ".png");
        if (!p.ok()) {
            ADD_FAILURE() << "no bullet sheet " << s.path;
            continue;
        }
        for (int cell = 0; cell < 8; ++cell) {
            const int x0 = (cell % s.columns) * s.w, y0 = (cell / s.columns) * s.h;
            double r = 0, g = 0, b = 0, n = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    Rgba c = p.at(x0 + x, y0 + y);
                    int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
                    if (c.a < 200 || hi - lo < 90) continue;
                    r += c.r, g += c.g, b += c.b, n += 1;
                }
            if (n > 0) darkest = std::min(darkest, Luminance(r / n, g / n, b / n));
        }
    }
    return darkest;
}

struct Field {
    const char* picture;  // under dat/img/back/
    int left;             // the picture's x on the screen
    const char* emblem;   // turning over it during the season's card, or nullptr
};

// Every background a bullet can fly over, laid as the play field shows it (the emblem at
// angle 0): the bulk of the picture (its 95th percentile) and its brightest patch (a 32-pixel
// square: a moon, the lantern, an emblem's heart) stay dark enough that even the darkest
// bullet rim stands out, at least 1.9:1 against the bulk and 1.6:1 against the patch (a rim
// as bright as the moon behind it is lost). Transitions show the same pictures zoomed, with
// no bullet on the field.
TEST(AssetPictures, EveryFieldBackgroundStaysDarkUnderTheBullets) {
    const double rim = DarkestBulletRim();
    ASSERT_GT(rim, 0.1);
    const Field fields[] = {
        {"normal/spring.png", -14, nullptr}, {"normal/spring.png", -14, "texture/sakura.png"},
        {"normal/summer.png", -14, nullptr}, {"normal/summer.png", -14, "texture/taiyo.png"},
        {"normal/autumn.png", -14, nullptr}, {"normal/autumn.png", -14, "texture/kaede.png"},
        {"normal/winter.png", -14, nullptr}, {"normal/winter.png", -14, "texture/yuki.png"},
        {"normal/shiki.png", 0, nullptr},    {"normal/katakana.png", 0, nullptr},
    };
    for (const Field& f : fields) {
        Picture back(std::string("dat/img/back/") + f.picture);
        ASSERT_TRUE(back.ok()) << f.picture;
        std::unique_ptr<Picture> emblem;
        if (f.emblem) emblem = std::make_unique<Picture>(std::string("dat/img/back/") + f.emblem);
        const int w = 672, h = 720;
        std::vector<double> lum(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = back.at(x - f.left, y);
                double r = c.r, g = c.g, b = c.b;
                if (emblem) {
                    int ex = x - (336 - emblem->w() / 2), ey = y - (360 - emblem->h() / 2);
                    if (ex >= 0 && ex < emblem->w() && ey >= 0 && ey < emblem->h()) {
                        Rgba e = emblem->at(ex, ey);
                        double a = e.a / 255.0;
                        r = e.r * a + r * (1 - a), g = e.g * a + g * (1 - a), b = e.b * a + b * (1 - a);
                    }
                }
                lum[static_cast<size_t>(y) * w + x] = Luminance(r, g, b);
            }
        double patch = 0;
        for (int y = 0; y + 32 <= h; y += 8)
            for (int x = 0; x + 32 <= w; x += 8) {
                double sum = 0;
                for (int dy = 0; dy < 32; ++dy)
                    for (int dx = 0; dx < 32; ++dx) sum += lum[static_cast<size_t>(y + dy) * w + x + dx];
                patch = std::max(patch, sum / (32 * 32));
            }
        std::vector<double> sorted = lum;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() * 95 / 100, sorted.end());
        const double bulk = sorted[sorted.size() * 95 / 100];
        const std::string name = std::string(f.picture) + (f.emblem ? std::string(" + ") + f.emblem : "");
        EXPECT_GE(StandsOut(rim, bulk), 1.9) << name << ": 95th percentile " << bulk << ", bullet rim " << rim;
        EXPECT_GE(StandsOut(rim, patch), 1.6) << name << ": brightest patch " << patch << ", bullet rim " << rim;
    }
}

// The conversation's line (y 600, in red or in blue, 24 pixels high with its edge) crosses
// both portraits at rows 390 to 435 (y 590 to 635 on the screen). There every patch of a
// portrait the size of half a glyph, laid over the dark field, leaves either colour at least
// 3:1 brighter than itself.
TEST(AssetPictures, ThePortraitsLeaveTheConversationsLineReadableInBothColours) {
    const double red = Luminance(255, 100, 100), blue = Luminance(100, 100, 255);
    for (const char* face : {"shibuki", "shunmin", "kamin", "akikaze", "toumin"}) {
        Picture p(std::string("dat/img/char/face/") + face + ".png");
        ASSERT_TRUE(p.ok()) << face;
        ASSERT_EQ(p.h(), 520) << face;
        double brightest = 0;
        int atX = 0, atY = 0;
        for (int y = 390; y + 12 <= 436; y += 6)
            for (int x = 0; x + 12 <= p.w(); x += 6) {
                double sum = 0;
                for (int dy = 0; dy < 12; ++dy)
                    for (int dx = 0; dx < 12; ++dx) {
                        Rgba c = p.at(x + dx, y + dy);
                        const double a = c.a / 255.0;  // over black: the field behind is darker still
                        sum += Luminance(c.r * a, c.g * a, c.b * a);
                    }
                if (sum / 144 > brightest) brightest = sum / 144, atX = x, atY = y;
            }
        EXPECT_GE(StandsOut(red, brightest), 3.0) << face << ": patch at " << atX << "," << atY;
        EXPECT_GE(StandsOut(blue, brightest), 3.0) << face << ": patch at " << atX << "," << atY;
    }
}

// A season's strip lays its picture and the picture's mirror image side by side and scrolls
// them across the 672-pixel field, so everything in it shows twice, mirrored about a seam.
// What reads as an object, a light standing five times above the picture's median over
// 48-pixel squares (a moon, a blossoming tree; scattered petals, fireflies or snow do not
// reach it), must reach across a tile edge, where the mirror makes one whole of it, or sit so
// near the middle that it and its mirror image, a field's width apart, are never both seen.
TEST(AssetPictures, TheSeasonStripsShowNoObjectTwice) {
    constexpr int kSquare = 48, kStep = 4, kField = 672;
    for (const char* season : {"spring", "summer", "autumn", "winter"}) {
        Picture p(std::string("dat/img/back/normal/") + season + ".png");
        ASSERT_TRUE(p.ok()) << season;
        const int w = p.w(), h = p.h();
        // Sums over the rectangle from the origin, for the mean of any square.
        std::vector<double> sums(static_cast<size_t>(w + 1) * (h + 1), 0.0);
        auto sum = [&](int x, int y) -> double& { return sums[static_cast<size_t>(y) * (w + 1) + x]; };
        std::vector<double> lum;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Rgba c = p.at(x, y);
                lum.push_back(Luminance(c.r, c.g, c.b));
                sum(x + 1, y + 1) = lum.back() + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
            }
        std::nth_element(lum.begin(), lum.begin() + lum.size() / 2, lum.end());
        const double median = lum[lum.size() / 2];
        // The lit squares on a grid, then each group of touching ones as one object.
        const int cols = (w - kSquare) / kStep + 1, rows = (h - kSquare) / kStep + 1;
        std::vector<int> lit(static_cast<size_t>(cols) * rows, 0);  // 1 lit, 2 visited
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                const int x = i * kStep, y = j * kStep;
                const double mean = (sum(x + kSquare, y + kSquare) - sum(x, y + kSquare) - sum(x + kSquare, y) +
                                     sum(x, y)) /
                                    (kSquare * kSquare);
                lit[static_cast<size_t>(j) * cols + i] = mean >= 5 * median;
            }
        int objects = 0, shownTwice = 0;
        for (size_t start = 0; start < lit.size(); ++start) {
            if (lit[start] != 1) continue;
            ++objects;
            int nearest = w;  // the object's least distance from a seam, by square centres
            double across = 0;
            int squares = 0;
            std::vector<size_t> todo{start};
            lit[start] = 2;
            while (!todo.empty()) {
                const size_t k = todo.back();
                todo.pop_back();
                const int i = static_cast<int>(k % cols), j = static_cast<int>(k / cols);
                const int centre = i * kStep + kSquare / 2;
                nearest = std::min({nearest, centre, w - centre});
                across += centre;
                ++squares;
                for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int ni = i + di, nj = j + dj;
                    if (ni < 0 || ni >= cols || nj < 0 || nj >= rows) continue;
                    const size_t n = static_cast<size_t>(nj) * cols + ni;
                    if (lit[n] == 1) lit[n] = 2, todo.push_back(n);
                }
            }
            const double middle = across / squares, fromSeam = std::min(middle, w - middle);
            const bool acrossASeam = nearest <= kSquare / 2 + kStep;            // it reaches the edge
            const bool aloneOnTheField = 2 * fromSeam >= kField - kSquare / 2;  // its mirror is a field away
            if (!acrossASeam && !aloneOnTheField) {
                ++shownTwice;
                ADD_FAILURE() << season << ": a light centred " << fromSeam << " pixels from a seam shows twice, "
                              << 2 * fromSeam << " pixels apart";
            }
        }
        EXPECT_EQ(shownTwice, 0) << season << ": " << objects << " lights";
    }
}

// The ship's shots are the player's own: light, and see-through in the picture itself, so
// that even where they fill the field the bullets behind them stay in sight.
TEST(AssetPictures, TheShipsShotsAreLightAndSeeThrough) {
    for (const char* shot : {"bl_00", "bl_01"}) {
        Picture p(std::string("dat/img/char/") + shot + ".png");
        ASSERT_TRUE(p.ok()) << shot;
        int drawn = 0, mostOpaque = 0;
        double light = 0;
        for (int y = 0; y < p.h(); ++y)
            for (int x = 0; x < p.w(); ++x) {
                Rgba c = p.at(x, y);
                if (c.a == 0) continue;
                ++drawn;
                mostOpaque = std::max(mostOpaque, c.a);
                light += c.a * Luminance(c.r, c.g, c.b);
            }
        ASSERT_GT(drawn, 20) << shot;
        EXPECT_LE(mostOpaque, 200) << shot;
        double weight = 0;
        for (int y = 0; y < p.h(); ++y)
            for (int x = 0; x < p.w(); ++x) weight += p.at(x, y).a;
        EXPECT_GE(light / weight, 0.5) << shot << ": its colour is too dark to read as light";
    }
}

// The bomb's beam is drawn upside down with its first row on the ship's centre, about two
// screen pixels a row. Its first rows fade in, so the ship's head (some 13 rows) shows through
// the beam's root, and a little further on the beam is at full strength along its axis.
TEST(AssetPictures, TheBeamFadesInOverItsFirstRowsAboveTheShip) {
    Picture beam("dat/img/char/bom.png");
    ASSERT_TRUE(beam.ok());
    auto strongest = [&](int y) {
        int a = 0;
        for (int x = 0; x < beam.w(); ++x) a = std::max(a, beam.at(x, y).a);
        return a;
    };
    EXPECT_EQ(strongest(0), 0);
    for (int y = 1; y <= 13; ++y) EXPECT_LE(strongest(y), 64) << "row " << y << " hides the ship's head";
    for (int y = 1; y <= 30; ++y) EXPECT_GE(strongest(y), strongest(y - 1)) << "row " << y;
    for (int y = 40; y < beam.h(); y += 40) EXPECT_GE(beam.at(beam.w() / 2, y).a, 110) << "row " << y;
    EXPECT_GE(beam.at(beam.w() / 2, 40).a, 230);
}

// The shot-type portrait, drawn centred on (336, 360) over the menu wall: the figure is
// opaque (only the anti-aliased rim of its outline lets the wall through), it runs off the
// bottom of the screen, and the three shot names, at (200 + 50 i, 200 + 100 i) in a 50-pixel
// face, lie on the wall rather than across her.
TEST(AssetPictures, TheShotTypePortraitIsOpaqueAndLeavesTheNamesOnTheWall) {
    Picture p("dat/img/char/shibuki/big1.png");
    ASSERT_TRUE(p.ok());
    // Beyond the picture's edges nothing is drawn either.
    auto nearTheRim = [&](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || nx >= p.w() || ny < 0 || ny >= p.h() || p.at(nx, ny).a == 0) return true;
            }
        return false;
    };
    int drawn = 0, seeThrough = 0;  // more than 2 % transparent
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) {
            int a = p.at(x, y).a;
            drawn += a > 0;
            seeThrough += a > 0 && a < 250 && !nearTheRim(x, y);
        }
    EXPECT_GT(drawn, p.w() * p.h() / 8);
    EXPECT_EQ(seeThrough, 0);
    const int left = 336 - p.w() / 2, top = 360 - p.h() / 2;
    ASSERT_EQ(top + p.h(), 720);
    int bottomRow = 0;
    for (int x = 0; x < p.w(); ++x) bottomRow += p.at(x, p.h() - 1).a == 255;
    EXPECT_GT(bottomRow, 150);
    for (int i = 0; i < 3; ++i) {
        int covered = 0, area = 0;
        for (int y = 200 + 100 * i; y < 250 + 100 * i; ++y)
            for (int x = 200 + 50 * i; x < 650 + 50 * i; ++x) {
                ++area;
                int px = x - left, py = y - top;
                covered += px >= 0 && px < p.w() && py >= 0 && py < p.h() && p.at(px, py).a > 0;
            }
        EXPECT_LT(covered, area / 20) << "name " << i;
    }
}

TEST(AssetPictures, WindowIconIsA256SquarePng) {
    Picture icon(IMG_Load_RW(SDL_RWFromConstMem(kWindowIconPng, static_cast<int>(kWindowIconPngSize)), 1));
    ASSERT_TRUE(icon.ok());
    EXPECT_EQ(icon.w(), 256);
    EXPECT_EQ(icon.h(), 256);
}

// ---- sounds and music ----

class AssetAudio : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound card needed to decode
        SDL_Init(SDL_INIT_AUDIO);
        opened_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
        Mix_Init(MIX_INIT_MP3);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }
    // Decoded stereo frames of a file, as the mixer will play them.
    static std::vector<int16_t> Decode(const std::string& path) {
        Mix_Chunk* c = Mix_LoadWAV(path.c_str());
        if (!c) return {};
        std::vector<int16_t> out(c->alen / 2);
        std::memcpy(out.data(), c->abuf, out.size() * 2);
        Mix_FreeChunk(c);
        return out;
    }
    static bool opened_;
};
bool AssetAudio::opened_ = false;

double RmsDb(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return 20 * std::log10(std::sqrt(sum / s.size()) / 32768.0);
}

struct Sound {
    const char* path;
    double seconds;
    int volume;  // as the game sets it
};

const Sound kSounds[] = {
    {"dat/se/decition.wav", 0.16, 100},    {"dat/se/cancel.wav", 0.16, 100}, {"dat/se/cshot.wav", 0.07, 100},
    {"dat/se/char_death.wav", 1.1, 200},   {"dat/se/maspa.mp3", 2.6, 200},   {"dat/se/enemy_shot1.wav", 0.05, 100},
    {"dat/se/enemy_shot2.wav", 0.22, 100}, {"dat/se/hit.wav", 0.045, 50},    {"dat/se/final_hit.wav", 0.05, 100},
    {"dat/se/endtime.wav", 0.18, 200},     {"dat/se/lazer.wav", 0.8, 100},   {"dat/se/boss_death.wav", 2.4, 200},
};

// Each sound decodes to its length, and at the volume the game gives it lands in one band of
// loudness: none drowns the others, none is lost. The shot, twenty times a second, stays soft.
TEST_F(AssetAudio, SoundsDecodeToTheirLengthAndABalancedLevel) {
    ASSERT_TRUE(opened_) << Mix_GetError();
    for (const Sound& s : kSounds) {
        std::vector<int16_t> pcm = Decode(s.path);
        ASSERT_FALSE(pcm.empty()) << s.path << ": " << Mix_GetError();
        EXPECT_NEAR(pcm.size() / 2 / 44100.0, s.seconds, 0.01) << s.path;
        double heard = RmsDb(pcm) + 20 * std::log10(s.volume / 255.0);
        EXPECT_GT(heard, -36) << s.path;
        EXPECT_LT(heard, -14) << s.path;
        if (std::string(s.path) == "dat/se/cshot.wav") {
            EXPECT_LT(heard, -30);
        }
    }
}

// Every sound the game loads with the volume it gives it, as the game itself sets them up.
std::vector<std::pair<std::string, int>> SoundsTheGamePlays() {
    rec::Reset();
    auto game = std::make_unique<Game>();
    std::vector<std::pair<std::string, int>> sounds;
    for (const rec::Call& c : rec::CallsNamed("SetSoundVolume"))
        sounds.push_back({rec::PathOf(static_cast<int32_t>(c.num[1])), static_cast<int>(c.num[0])});
    return sounds;
}

// Headroom: the loudest sound at its volume on the loudest moment of the loudest tune at its
// volume stays below full scale, so a death or a bomb over the battle music never clips.
// Peaks as the mixer decodes the files, volumes as the game sets them (255 is full).
TEST_F(AssetAudio, TheLoudestSoundOverTheLoudestMusicStaysBelowFullScale) {
    ASSERT_TRUE(opened_) << Mix_GetError();
    struct Loudest {
        std::string path;
        double peak = 0;
    } sound, music;
    for (const auto& [path, volume] : SoundsTheGamePlays()) {
        std::vector<int16_t> pcm = Decode(path);
        ASSERT_FALSE(pcm.empty()) << path << ": " << Mix_GetError();
        int peak = 0;
        for (int16_t v : pcm) peak = std::max(peak, std::abs(int(v)));
        double heard = peak / 32768.0 * volume / 255.0;
        Loudest& kind = path.find("/music/") != std::string::npos ? music : sound;
        if (heard > kind.peak) kind = {path, heard};
    }
    ASSERT_FALSE(sound.path.empty());
    ASSERT_FALSE(music.path.empty());
    EXPECT_LT(sound.peak + music.peak, 1.0)
        << sound.path << " peaks at " << sound.peak << " over " << music.path << " at " << music.peak;
}

// The tunes loop: whole bars, every sample of them back after decoding (no encoder delay or
// padding), and the last sample runs into the first without a jump.
TEST_F(AssetAudio, MusicLoopsSeamlesslyAndLastsOverAMinute) {
    ASSERT_TRUE(opened_) << Mix_GetError();
    const struct {
        const char* path;
        size_t frames;
    } tunes[] = {{"dat/music/0_0.mp3", 24 * 16 * 8064}, {"dat/music/1_0.mp3", 40 * 16 * 4608}};
    for (const auto& t : tunes) {
        std::vector<int16_t> pcm = Decode(t.path);
        ASSERT_FALSE(pcm.empty()) << t.path << ": " << Mix_GetError();
        EXPECT_EQ(pcm.size() / 2, t.frames) << t.path;
        EXPECT_GE(pcm.size() / 2, 60u * 44100u) << t.path;
        EXPECT_GT(RmsDb(pcm), -24) << t.path;
        // Sample-to-sample steps inside the tune bound the step across the seam.
        int largest = 0;
        for (size_t i = 2; i < pcm.size(); ++i) largest = std::max(largest, std::abs(pcm[i] - pcm[i - 2]));
        for (int ch = 0; ch < 2; ++ch) {
            int seam = std::abs(pcm[ch] - pcm[pcm.size() - 2 + ch]);
            EXPECT_LE(seam, largest / 2) << t.path << " channel " << ch;
        }
    }
}

// ---- the conversation ----

std::string ToUtf8(const std::string& cp932) {
    std::string out;
    return Cp932(Cp932::Way::ToUtf8).Convert(cp932, out, false) ? out : "<invalid>";
}

TEST(AssetScript, ConversationReadsWithTheGamesReaderAndEndsOnANegativeRecord) {
    int32_t file = OpenDataFile("dat/text/minmin.txt", 0);
    ASSERT_NE(file, 0);
    int records = 0, left = 0, right = 0, mode = 0, face = 0;
    for (;;) {
        char text[100] = {};
        mode = 99;
        face = 99;
        ASSERT_EQ(ScanDataFile(file, "%d,%d,", &mode, &face), 2) << "record " << records;
        ReadDataLine(text, 99, file);
        if (mode < 0) break;
        ++records;
        ASSERT_LE(records, 40) << "no end record";
        EXPECT_TRUE(mode == 1 || mode == 2 || mode == 3) << "record " << records << " mode " << mode;
        EXPECT_GE(face, 0);
        EXPECT_LE(face, 4);
        left += mode == 2;
        right += mode == 1;
        std::string t(text);
        EXPECT_FALSE(t.empty()) << "record " << records;
        // Drawn at x 50 in a 24-pixel font, a line must end before the board at x 672.
        EXPECT_LE(t.size(), 50u) << ToUtf8(t);
        EXPECT_NE(ToUtf8(t), "<invalid>") << "record " << records << " is not Shift-JIS";
    }
    CloseDataFile(file);
    EXPECT_GE(records, 10);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}

// ---- the generator ----

std::vector<char> Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(AssetGenerator, RunningItAgainGivesTheSameBytes) {
    const fs::path fresh = fs::temp_directory_path() / ("assetgen-test-" + std::to_string(::getpid()));
    fs::remove_all(fresh);
    const std::string command = std::string("\"") + ASSETGEN_PATH + "\" \"" + (fresh / "dat").string() + "\" \"" +
                                (fresh / "sheet.png").string() + "\" \"" + (fresh / "icon.cpp").string() +
                                "\" 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path built = fs::path(ASSET_BUILD_DIR);
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(built / "dat")) {
        if (!e.is_regular_file()) continue;
        fs::path rel = fs::relative(e.path(), built / "dat");
        EXPECT_TRUE(Slurp(e.path()) == Slurp(fresh / "dat" / rel)) << rel;
        ++files;
    }
    EXPECT_TRUE(Slurp(built / "dat-contact-sheet.png") == Slurp(fresh / "sheet.png"));
    EXPECT_TRUE(Slurp(built / "generated/WindowIcon.cpp") == Slurp(fresh / "icon.cpp"));
    // The menu icon is the window icon, byte for byte.
    const std::vector<char> icon = Slurp(fresh / "icon.png");
    EXPECT_TRUE(icon == std::vector<char>(kWindowIconPng, kWindowIconPng + kWindowIconPngSize));
    EXPECT_GT(files, 70);
    fs::remove_all(fresh);
}

}  // namespace
