// Per-frame cost of drawing through the real sdl backend, offscreen, beside the simple ways of
// drawing the same battle scene with SDL alone.
//
// Battle rows: ClearScreen + Boss::DrawBattle + finishing the queued drawing, into the 960 x 720
// back buffer: the boss's circle, the boss, four familiars (two additive), six lasers, every
// live bullet (one in eight faded), the bar, the two texts and the marker. The bullets move
// between frames as in the game (MoveBullets and UpdateLasers, not timed).
//   ours    the sdl backend as the game uses it (its helper threads included);
//   serial  the same backend drawing on one thread, every frame drawn (the plain path);
//   paced   ours again, but each frame starts on a 1/60-second slot and the thread sleeps in
//           between, as in the game: caches go cold, so these frames cost more;
//   atlas   the best simple alternative: the bullets blitted with SDL_BlitSurface from copies
//           turned ahead in 64 steps per kind and colour (made before timing, by our own
//           turning code), everything else through SDL's software renderer; one thread;
//   SDL     the naive way: SDL's software renderer, one SDL_RenderCopyExF per sprite, lasers
//           with SDL_RenderGeometry (which samples nearest only); one thread.
//   Both SDL sides leave out the two texts.
// Item rows: one picture a frame, drawn over the previous frame without clearing: the bomb
// beam (Player::Draw with the beam on, ship and satellites included, the ship gliding
// sideways), the boss's circle (breathing and turning as in a spell card), a season emblem
// (500-px picture turned by pi/300 a frame) mixed and, as the battle draws it, unmixed, and a
// background zoom (a full-field picture scaled from 0 to 1 over 60 frames).
// Present rows: PresentFrame alone, into an offscreen window of each size (a new frame each
// time, so nothing is skipped); the X server's share of showing it is not in these figures.
//
// Figures are milliseconds per frame: "cpu" is processor time on every thread of ours (what the
// work costs, whatever else runs on the machine), "wall" is elapsed time (what a frame waits
// for; on a busy machine it includes time given to other programs). p50 / p99 / max over the
// timed frames; with --runs N each figure is the median of N runs, and the last column gives
// the runs' spread of our cpu p99 as min..max.
//
// Run from the build folder (it reads dat/):
//   SDL_VIDEODRIVER=offscreen bench/bench_battle_sdl [--frames 120] [--runs 1]
//       [--counts 2000,5000,10000] [--mix all-kinds|as-attacks|both] [--sdl-frames 8]
//       [--part all|battle|items|present] [--shots PREFIX] [--sdl off]
// --shots writes PREFIX-ours.png and PREFIX-sdl.png of the last battle row, to compare by eye.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "BattleScene.h"
#include "platform.h"
#include "player/Player.h"
#include "sdl/Backend.h"

namespace {

constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 720;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
constexpr double kPi = 3.14159265358979323846;

// --- the command line beyond --frames, --runs and --counts -----------------------------------
struct Options {
    int warmup = 5;
    int sdlFrames = 8;  // SDL's naive side takes about half a second a frame at 10000 bullets
    std::vector<BulletMix> mixes = {BulletMix::AsAttacks, BulletMix::AllKinds};
    std::string part = "all";
    std::string shots;
    bool sdlSide = true;
    bool ok = true;

    Options(int argc, char** argv) {
        for (int i = 1; i + 1 < argc; i += 2) {
            std::string key = argv[i], value = argv[i + 1];
            if (key == "--warmup") warmup = std::atoi(value.c_str());
            if (key == "--sdl-frames") sdlFrames = std::max(1, std::atoi(value.c_str()));
            if (key == "--shots") shots = value;
            if (key == "--sdl") sdlSide = value != "off";
            if (key == "--part") part = value;
            if (key == "--mix") {
                if (value == "all-kinds") {
                    mixes = {BulletMix::AllKinds};
                } else if (value == "as-attacks") {
                    mixes = {BulletMix::AsAttacks};
                } else if (value != "both") {
                    std::fprintf(stderr, "bench_battle_sdl: --mix takes all-kinds, as-attacks or both\n");
                    ok = false;
                }
            }
        }
        if (part != "all" && part != "battle" && part != "items" && part != "present") {
            std::fprintf(stderr, "bench_battle_sdl: --part takes all, battle, items or present\n");
            ok = false;
        }
    }
    bool Wants(const char* p) const { return part == "all" || part == p; }
};

// --- the same scene through SDL alone ------------------------------------------------------
// Sheets of the bullet kinds as the boss cuts them: file, columns, rows.
struct SheetLayout {
    const char* file;
    int columns, rows;
};
constexpr SheetLayout kKindSheets[19] = {
    {"00.small.png", 8, 1},   {"01.barrier.png", 8, 1},  {"02.sparkSmall.png", 8, 1}, {"03.kome.png", 8, 1},
    {"04.umaibo.png", 8, 1},  {"05.sparkBig.png", 8, 1}, {"06.kodama.png", 8, 1},     {"07.yosei.png", 8, 1},
    {"08.ring.png", 8, 1},    {"09.ame.png", 8, 1},      {"10.tama.png", 8, 1},       {"11.odama.png", 8, 1},
    {"12.laser.png", 8, 1},   {"13.ofuda.png", 4, 2},    {"14.star.png", 8, 1},       {"15.rain.png", 8, 1},
    {"16.rainbow.png", 8, 1}, {"17.bkumaibo.png", 8, 1}, {"18.tubu.png", 9, 1},
};
constexpr const char* kLaserSheets[6] = {"laserBody0.png", "laserBody1.png", "laserBody2.png",
                                         "laserRoot0.png", "laserRoot1.png", "laserRoot2.png"};

struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // of one cell
    int height = 0;
    int columns = 1;
};

// Copies of every bullet picture turned ahead in 64 steps, as SDL surfaces: the atlas.
class TurnedAtlas {
public:
    static constexpr int kSteps = 64;
    ~TurnedAtlas() {
        for (SDL_Surface* s : owned) SDL_FreeSurface(s);
    }
    // The step's copy of a bullet picture, made on first use (before timing).
    SDL_Surface* Get(int32_t image, float angle) {
        double turns = angle / (2 * kPi);
        int step = static_cast<int>(std::lround((turns - std::floor(turns)) * kSteps)) % kSteps;
        auto& steps = sets[image];
        if (steps.empty()) steps.assign(kSteps, nullptr);
        if (!steps[step]) steps[step] = Make(image, step * 2 * kPi / kSteps);
        return steps[step];
    }

private:
    SDL_Surface* Make(int32_t image, double angle) {
        ImageStore::Entry* e = Sdl().images.Find(image);
        if (!e) return nullptr;
        Sprite turned = TurnedSprite(e->picture, 1.0, angle, true, false, false, true);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, turned.fullWidth),
                                                        std::max(1, turned.fullHeight), 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0);
        for (int y = 0; y < turned.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + (y + turned.offsetY) * s->pitch);
            int begin = turned.Begin(y), end = turned.End(y);
            for (int x = begin; x < end; ++x) row[turned.offsetX + x] = turned.Span(y)[x - begin];
        }
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        owned.push_back(s);
        return s;
    }
    std::unordered_map<int32_t, std::vector<SDL_Surface*>> sets;
    std::vector<SDL_Surface*> owned;
};

class SdlReference {
public:
    bool Open() {
        target = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        if (!renderer) return false;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // the battle draws with bilinear on
        for (int kind = 0; kind < 19; ++kind) {
            const SheetLayout& s = kKindSheets[kind];
            if (!Load(std::string("dat/img/bullet/") + s.file, s.columns, s.rows, kinds[kind])) return false;
        }
        for (int i = 0; i < 6; ++i)
            if (!Load(std::string("dat/img/bullet/") + kLaserSheets[i], 2, 1, lasers[i])) return false;
        const char* seasons[4] = {"shunmin0", "kamin0", "akikaze0", "toumin0"};
        for (int i = 0; i < 4; ++i)
            if (!Load(std::string("dat/img/char/minmin/") + seasons[i] + ".png", 1, 1, bossPictures[i])) return false;
        return Load("dat/img/back/image0.png", 1, 1, circles[0]) && Load("dat/img/back/image1.png", 1, 1, circles[1]) &&
               Load("dat/img/char/shikigami/sun.png", 1, 1, sun) && Load("dat/img/char/enex.png", 1, 1, marker);
    }

    void Close() {
        for (SDL_Texture* t : owned) SDL_DestroyTexture(t);
        owned.clear();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
        renderer = nullptr;
        target = nullptr;
    }

    SDL_Surface* Surface() const { return target; }

    // The draw order of Boss::DrawBattle, read from the same boss; with an atlas the bullets
    // are blitted from it instead.
    void DrawFrame(const Boss& boss, TurnedAtlas* atlas) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        float t = static_cast<float>(boss.timer);
        Draw(circles[ExitMode::Of(boss.exitMode).spellCard ? 1 : 0], 0, boss.x, boss.y, 0.3 + 0.1 * std::sin(t / 100.0),
             t / 90.0, 255);
        Draw(bossPictures[boss.costume % 4], 0, boss.x, boss.y, 1.0, 0.0, 255);
        DrawFamiliars(boss);
        DrawLasers(boss);
        if (atlas) {
            SDL_RenderFlush(renderer);
            BlitBullets(boss, *atlas);
        } else {
            for (const Bullet& b : boss.bullets) {
                if (!b.IsLive()) continue;
                bool faded = b.state == BulletState::Faded || b.state == BulletState::SturdyFaded;
                Draw(kinds[b.kind], b.colour, b.x, b.y, 1.0, b.angle + fm::kHalfPi, faded ? 64 : 255);
            }
        }
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        if (boss.maxHp > 0) {
            SDL_Rect bar = {46, 15, boss.hp * 580 / boss.maxHp, 10};
            SDL_RenderFillRect(renderer, &bar);
        }
        SDL_Rect at = {static_cast<int>(boss.x) - 10, 700, marker.width, marker.height};
        SDL_RenderCopy(renderer, marker.texture, nullptr, &at);
        SDL_RenderFlush(renderer);
    }

private:
    bool Load(const std::string& path, int columns, int rows, Texture& out) {
        SDL_Surface* surface = IMG_Load(path.c_str());
        if (!surface) {
            std::fprintf(stderr, "bench_battle_sdl: cannot load %s: %s\n", path.c_str(), IMG_GetError());
            return false;
        }
        out.texture = SDL_CreateTextureFromSurface(renderer, surface);
        out.width = surface->w / columns;
        out.height = surface->h / rows;
        out.columns = columns;
        SDL_FreeSurface(surface);
        if (!out.texture) return false;
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        owned.push_back(out.texture);
        return true;
    }

    void DrawFamiliars(const Boss& boss) {
        for (int i = 0; i < Boss::kFamiliarCount; ++i) {
            const Familiar& f = boss.familiars[i];
            int look = f.state % 10;
            if (look != 1 && look != 2) continue;
            Texture& picture = f.image == 0 ? sun : bossPictures[(f.image - 1) % 4];
            if (look == 2) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_ADD);
            Draw(picture, 0, f.x, f.y, 1.0, f.angle + fm::kHalfPi, look == 2 ? 100 : 255);
            if (look == 2) SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        }
    }

    void DrawLasers(const Boss& boss) {
        for (int i = 0; i < Boss::kLaserCount; ++i) {
            const Laser& l = boss.lasers[i];
            if (l.state != 1) continue;
            Texture& root = lasers[3 + l.imageSet];
            Draw(root, l.colour, l.rootX, l.rootY, 1.0, 0.0, 255);
            Texture& body = lasers[l.imageSet];
            float u0 = static_cast<float>(l.colour) / 2.0f, u1 = u0 + 0.5f;
            const LaserPoint* p = l.drawCorners;
            SDL_Vertex v[4];
            const float uv[4][2] = {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
            for (int k = 0; k < 4; ++k) v[k] = SDL_Vertex{{p[k].x, p[k].y}, {255, 255, 255, 255}, {uv[k][0], uv[k][1]}};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer, body.texture, v, 4, order, 6);
        }
    }

    void BlitBullets(const Boss& boss, TurnedAtlas& atlas) {
        for (const Bullet& b : boss.bullets) {
            if (!b.IsLive()) continue;
            SDL_Surface* s = atlas.Get(boss.kindImages[b.kind][b.colour], b.angle + fm::kHalfPi);
            if (!s) continue;
            bool faded = b.state == BulletState::Faded || b.state == BulletState::SturdyFaded;
            SDL_Rect at{static_cast<int>(std::lround(b.x - s->w / 2.0)),
                        static_cast<int>(std::lround(b.y - s->h / 2.0)), s->w, s->h};
            if (faded) SDL_SetSurfaceAlphaMod(s, 64);
            SDL_BlitSurface(s, nullptr, target, &at);
            if (faded) SDL_SetSurfaceAlphaMod(s, 255);
        }
    }

    void Draw(Texture& t, int cell, float cx, float cy, double scale, double angle, Uint8 alpha) {
        SDL_Rect source = {(cell % t.columns) * t.width, (cell / t.columns) * t.height, t.width, t.height};
        float w = static_cast<float>(t.width * scale), h = static_cast<float>(t.height * scale);
        SDL_FRect place = {cx - w / 2, cy - h / 2, w, h};
        if (alpha != 255) SDL_SetTextureAlphaMod(t.texture, alpha);
        SDL_RenderCopyExF(renderer, t.texture, &source, &place, angle * kDegreesPerRadian, nullptr, SDL_FLIP_NONE);
        if (alpha != 255) SDL_SetTextureAlphaMod(t.texture, 255);
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    Texture kinds[19];
    Texture lasers[6];
    Texture bossPictures[4];
    Texture circles[2];
    Texture sun;
    Texture marker;
    std::vector<SDL_Texture*> owned;
};

// --- timing -----------------------------------------------------------------------------------
// A few untimed frames, then `frames` timed ones; `between` runs untimed before each frame.
// Paced: each timed frame starts on the next 1/60-second slot, the thread sleeping until then.
template <typename Frame, typename Between>
FrameTimes TimeFrames(int warmup, int frames, bool paced, Frame&& frame, Between&& between) {
    for (int i = 0; i < warmup; ++i) {
        between();
        frame();
    }
    FrameTimes times(frames);
    auto slot = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        between();
        if (paced) {
            slot += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(slot);
        }
        times.Time(frame);
    }
    return times;
}

// One printed row: each figure the median of the runs.
struct RowFigures {
    RunSpread cpu[3], wall[3], paced[2], atlas[2], sdl, ourP99;
    void AddOurs(const FrameTimes& t) {
        Stats c = t.Cpu(), w = t.Wall();
        cpu[0].Add(c.p50), cpu[1].Add(c.p99), cpu[2].Add(c.max);
        wall[0].Add(w.p50), wall[1].Add(w.p99), wall[2].Add(w.max);
        ourP99.Add(c.p99);
    }
};

double Median(const RunSpread& r) { return std::atof(r.Text("%.4f").c_str()); }

void PrintRowHeader(const char* what) {
    std::printf("\n%-22s | %-24s | %-24s | %-15s | %-15s | %-8s | %-12s | %s\n", what, "ours cpu p50 / p99 / max",
                "ours wall p50 / p99 / max", "paced cpu p50/p99", "atlas cpu p50/p99", "SDL cpu", "SDL  atlas",
                "ours cpu p99 over runs");
    std::printf("%-22s | %-24s | %-24s | %-15s | %-15s | %-8s | %-12s |\n", "", "", "", "", "", "p50", "/ ours p50");
}

void PrintRow(const char* label, const RowFigures& r, bool withAlternatives) {
    auto f = [](const RunSpread& s) { return Median(s); };
    std::printf("%-22s | %6.2f / %6.2f / %6.2f | %6.2f / %6.2f / %6.2f |", label, f(r.cpu[0]), f(r.cpu[1]), f(r.cpu[2]),
                f(r.wall[0]), f(r.wall[1]), f(r.wall[2]));
    if (withAlternatives) {
        std::printf(" %6.2f / %6.2f | %6.2f / %6.2f | %8.2f | %4.1fx %4.1fx |", f(r.paced[0]), f(r.paced[1]),
                    f(r.atlas[0]), f(r.atlas[1]), f(r.sdl), f(r.sdl) / f(r.cpu[0]), f(r.atlas[0]) / f(r.cpu[0]));
    } else {
        std::printf(" %15s | %15s | %8s | %12s |", "", "", "", "");
    }
    std::printf(" %s\n", r.ourP99.Text().c_str());
    std::fflush(stdout);
}

// --- battle rows --------------------------------------------------------------------------
// Six lasers as the attacks place them: long beams from the boss, turning slowly.
void PlaceLasers(Boss& boss) {
    for (int k = 0; k < 6; ++k)
        boss.PlaceLaser({.imageSet = k % 3,
                         .colour = k % 2,
                         .halfWidth = 12,
                         .angle = 0.5f + 0.4f * k,
                         .length = 500,
                         .hitScale = 1,
                         .rootX = boss.x,
                         .rootY = boss.y});
    boss.UpdateLasers();
}

void MoveScene(Boss& boss) {
    boss.MoveBullets();
    for (int i = 0; i < Boss::kLaserCount; ++i)
        if (boss.lasers[i].state == 1) boss.lasers[i].angle += 0.004f;
    boss.UpdateLasers();
}

void OurBattleFrame(Boss& boss) {
    ClearScreen();
    boss.DrawBattle();
    Sdl().canvas.Finish();
}

void RunBattleRows(Boss& boss, SdlReference& reference, const BenchArgs& args, const Options& o) {
    PrintRowHeader("battle: mix, bullets");
    TurnedAtlas atlas;
    for (BulletMix mix : o.mixes) {
        for (int live : args.counts) {
            RowFigures r;
            for (int run = 0; run < args.runs; ++run) {
                auto build = [&] {
                    BuildBattleScene(boss, live, mix);
                    PlaceLasers(boss);
                };
                build();
                Sdl().canvas.Forget();
                Sdl().rotations.Clear();
                r.AddOurs(TimeFrames(
                    o.warmup, args.frames, false, [&] { OurBattleFrame(boss); }, [&] { MoveScene(boss); }));
                build();
                FrameTimes paced = TimeFrames(
                    o.warmup, args.frames, true, [&] { OurBattleFrame(boss); }, [&] { MoveScene(boss); });
                r.paced[0].Add(paced.Cpu().p50), r.paced[1].Add(paced.Cpu().p99);
                if (o.sdlSide) {
                    build();
                    reference.DrawFrame(boss, &atlas);  // makes the turned copies, untimed
                    FrameTimes a = TimeFrames(
                        o.warmup, args.frames, false, [&] { reference.DrawFrame(boss, &atlas); },
                        [&] { MoveScene(boss); });
                    r.atlas[0].Add(a.Cpu().p50), r.atlas[1].Add(a.Cpu().p99);
                    build();
                    FrameTimes s = TimeFrames(
                        1, o.sdlFrames, false, [&] { reference.DrawFrame(boss, nullptr); }, [&] { MoveScene(boss); });
                    r.sdl.Add(s.Cpu().p50);
                }
            }
            char label[48];
            std::snprintf(label, sizeof label, "%s %d", MixName(mix), LiveBulletCount(boss));
            PrintRow(label, r, o.sdlSide);
        }
    }
    // The plain path on the same scenes: one thread, every frame drawn.
    Sdl().canvas.SetSerial(true);
    for (BulletMix mix : o.mixes) {
        RowFigures r;
        int live = args.counts.back();
        for (int run = 0; run < args.runs; ++run) {
            BuildBattleScene(boss, live, mix);
            PlaceLasers(boss);
            r.AddOurs(TimeFrames(
                o.warmup, args.frames, false, [&] { OurBattleFrame(boss); }, [&] { MoveScene(boss); }));
        }
        char label[48];
        std::snprintf(label, sizeof label, "serial %s %d", MixName(mix), live);
        PrintRow(label, r, false);
    }
    Sdl().canvas.SetSerial(false);
}

// --- item rows ----------------------------------------------------------------------------
void RunItemRows(const BenchArgs& args, const Options& o) {
    PrintRowHeader("items, drawn alone");
    Player player;
    player.Load();
    player.StartBattle(0);
    player.beamOn = true;
    int32_t circle = LoadImageFile("./dat/img/back/image1.png", 0);
    int32_t emblem = LoadImageFile("./dat/img/back/texture/taiyo.png", 0);
    int32_t still = LoadImageFile("./dat/img/back/normal/spring.png", 0);
    int frame = 0;
    struct Item {
        const char* label;
        std::function<void()> draw;
    };
    const Item items[] = {
        {"bomb beam",
         [&] {
             player.x = 336.0f + 120.0f * fm::Sin(static_cast<float>(frame) / 40.0f);
             player.Draw();
         }},
        {"magic circle",
         [&] {
             float t = static_cast<float>(200 + frame);
             SetBilinear(1);
             DrawImageRotatedF(336, 150, 0.3f + 0.1f * fm::Sin(t / 100.0f), t / 90.0f, circle, 1, 0, 0);
             SetBilinear(0);
         }},
        {"season emblem",
         [&] {
             SetBilinear(1);
             DrawImageRotatedF(336, 360, 1.0, static_cast<float>(frame) * (fm::kPi / 300.0f), emblem, 1, 0, 0);
             SetBilinear(0);
         }},
        // As the battle draws it: the background has just turned mixing off.
        {"season emblem, unmixed",
         [&] { DrawImageRotatedF(336, 360, 1.0, static_cast<float>(frame) * (fm::kPi / 300.0f), emblem, 1, 0, 0); }},
        {"background zoom",
         [&] {
             SetBilinear(1);
             DrawImageRotatedF(336, 360, (frame % 60 + 1) / 60.0, 0.0, still, 0, 0, 0);
             SetBilinear(0);
         }},
    };
    for (const Item& item : items) {
        RowFigures r;
        for (int run = 0; run < args.runs; ++run) {
            frame = 0;
            r.AddOurs(TimeFrames(
                o.warmup, args.frames, false,
                [&] {
                    item.draw();
                    Sdl().canvas.Finish();
                },
                [&] { ++frame; }));
        }
        PrintRow(item.label, r, false);
    }
}

// --- present rows -------------------------------------------------------------------------
bool OpenPresentWindow(int width, int height) {
    SdlBackend& s = Sdl();
    s.window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!s.window || !s.presenter.Open(s.window)) return false;
    s.headless = false;
    return true;
}

void ClosePresentWindow() {
    SdlBackend& s = Sdl();
    s.presenter.Close();
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    s.headless = true;
}

void RunPresentRows(const BenchArgs& args, const Options& o) {
    PrintRowHeader("PresentFrame, window");
    const int sizes[4][2] = {{960, 720}, {1440, 1080}, {1920, 1080}, {1920, 1440}};
    for (const auto& size : sizes) {
        RowFigures r;
        for (int run = 0; run < args.runs; ++run) {
            if (!OpenPresentWindow(size[0], size[1])) {
                std::printf("%dx%d: no window with a surface: %s\n", size[0], size[1], SDL_GetError());
                ClosePresentWindow();
                return;
            }
            int n = 0;
            // A new frame every time (one pixel changes), so nothing is skipped.
            r.AddOurs(TimeFrames(
                o.warmup, args.frames, false, [] { PresentFrame(); },
                [&] {
                    DrawRectangle(0, 0, 1 + n++ % 2, 1, 0xFFFFFF, 1);
                    Sdl().canvas.Finish();
                }));
            ClosePresentWindow();
        }
        char label[32];
        std::snprintf(label, sizeof label, "%dx%d", size[0], size[1]);
        PrintRow(label, r, false);
    }
}

void SaveShots(const std::string& prefix, SdlReference& reference) {
    std::string ours = prefix + "-ours.png", theirs = prefix + "-sdl.png";
    platform_hooks::SaveScreenshot(ours.c_str());
    if (IMG_SavePNG(reference.Surface(), theirs.c_str()) != 0)
        std::fprintf(stderr, "bench_battle_sdl: cannot write %s\n", theirs.c_str());
    std::printf("wrote %s and %s\n", ours.c_str(), theirs.c_str());
}

bool HaveAssets() {
    SDL_RWops* file = SDL_RWFromFile("dat/img/bullet/00.small.png", "rb");
    if (!file) return false;
    SDL_RWclose(file);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    BenchArgs args(argc, argv, {2000, 5000, 10000});
    bool framesGiven = false;
    for (int i = 1; i < argc; ++i) framesGiven |= std::strcmp(argv[i], "--frames") == 0;
    if (!framesGiven) args.frames = 120;
    Options options(argc, argv);
    if (!options.ok) return 1;
    if (!HaveAssets()) {
        std::fprintf(stderr,
                     "bench_battle_sdl: dat/img/bullet/00.small.png not found; run it from the build folder after "
                     "the asset generator has made dat/ (cmake --build build)\n");
        return 2;
    }
    platform_hooks::SetHeadless(true);
    SetScreenMode(kScreenWidth, kScreenHeight, 32, 60);
    if (PlatformInit() != 0) {
        std::fprintf(stderr, "bench_battle_sdl: the platform did not start: %s\n", PlatformLastError());
        return 1;
    }
    std::printf(
        "drawing through the sdl backend, offscreen; %d timed frames a figure after %d warm-up, %d run(s);\n"
        "milliseconds a frame; %d helper thread(s) beside the game's thread\n",
        args.frames, options.warmup, args.runs, Sdl().canvas.HelperThreads());
    auto boss = std::make_unique<Boss>();
    boss->Load();
    SdlReference reference;
    if (!reference.Open()) {
        std::fprintf(stderr, "bench_battle_sdl: cannot set up SDL's software renderer: %s\n", SDL_GetError());
        return 1;
    }
    if (options.Wants("battle")) {
        RunBattleRows(*boss, reference, args, options);
        if (!options.shots.empty()) {
            OurBattleFrame(*boss);
            reference.DrawFrame(*boss, nullptr);
            SaveShots(options.shots, reference);
        }
    }
    if (options.Wants("items")) RunItemRows(args, options);
    if (options.Wants("present")) RunPresentRows(args, options);
    reference.Close();
    boss.reset();
    PlatformEnd();
    return 0;
}
