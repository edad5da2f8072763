// Per-frame cost of a battle frame drawn by the real sdl backend, offscreen, side by side with
// SDL's own software renderer drawing the same scene sprite by sprite with SDL_RenderCopyExF.
//
// One figure per bullet mix and count, in ms per frame:
//   ours   ClearScreen + Boss::DrawBattle through the sdl backend into its 960 x 720 back buffer
//          (circle, boss, four familiars, every live bullet, bar, the two texts, marker);
//   SDL    SDL_RenderClear + the same pictures at the same places, angles and alpha through a
//          software renderer made on a 960 x 720 surface (SDL_CreateSoftwareRenderer), with the
//          sheets under dat/img/bullet/ as textures, then SDL_RenderFlush; the two texts are
//          left out.
// Not timed: the bullet motion between frames (MoveBullets), PumpMessages, and the upload
// of the back buffer to the window, which is timed on its own at the end (PresentFrame into
// an offscreen window through the backend's software renderer).
// "first" is the first frame of each row, with the cache of turned sprites emptied before it;
// mean and min come from the frames after a few warm-up frames.
//
// Run from the build folder (it reads dat/):
//   SDL_VIDEODRIVER=offscreen bench/bench_battle_sdl [--frames 60] [--counts 2000,5000,10000]
//       [--warmup N] [--mix all-kinds|as-attacks|both] [--shots PREFIX] [--sdl off]
// --shots writes PREFIX-ours.png and PREFIX-sdl.png of the last row, to compare by eye.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BattleScene.h"
#include "platform.h"
#include "sdl/Backend.h"

namespace {

constexpr int kScreenWidth = 960;
constexpr int kScreenHeight = 720;
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// --- the command line beyond --frames and --counts ---------------------------------------
struct Options {
    int frames = 60;  // SDL's side takes about half a second a frame at 10000 bullets
    int warmup = 5;
    std::vector<BulletMix> mixes = {BulletMix::AllKinds, BulletMix::AsAttacks};
    std::string shots;
    bool sdlSide = true;  // off: our side alone, for profiling
    bool ok = true;

    Options(int argc, char** argv) {
        for (int i = 1; i + 1 < argc; i += 2) {
            std::string key = argv[i], value = argv[i + 1];
            if (key == "--frames") frames = std::atoi(value.c_str());
            if (key == "--warmup") warmup = std::atoi(value.c_str());
            if (key == "--shots") shots = value;
            if (key == "--sdl") sdlSide = value != "off";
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
    }
};

double MillisecondsOf(void (*work)(void*), void* context) {
    auto start = std::chrono::steady_clock::now();
    work(context);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// --- the same scene through SDL's software renderer ---------------------------------------
// Sheets of the bullet kinds as the boss cuts them: file, columns, rows.
struct SheetLayout {
    const char* file;
    int columns, rows;
};
constexpr SheetLayout kKindSheets[19] = {
    {"00.small.png", 8, 1},  {"01.barrier.png", 8, 1}, {"02.sparkSmall.png", 8, 1}, {"03.kome.png", 8, 1},
    {"04.umaibo.png", 8, 1}, {"05.sparkBig.png", 8, 1}, {"06.kodama.png", 8, 1},    {"07.yosei.png", 8, 1},
    {"08.ring.png", 8, 1},   {"09.ame.png", 8, 1},      {"10.tama.png", 8, 1},      {"11.odama.png", 8, 1},
    {"12.laser.png", 8, 1},  {"13.ofuda.png", 4, 2},    {"14.star.png", 8, 1},      {"15.rain.png", 8, 1},
    {"16.rainbow.png", 8, 1}, {"17.bkumaibo.png", 8, 1}, {"18.tubu.png", 9, 1},
};

struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;  // of one cell
    int height = 0;
    int columns = 1;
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

    // The draw order of Boss::DrawBattle, read from the same boss.
    void DrawFrame(const Boss& boss) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        float t = static_cast<float>(boss.timer);
        Draw(circles[boss.exitMode % 2], 0, boss.x, boss.y, 0.3 + 0.1 * std::sin(t / 100.0), t / 90.0, 255);
        Draw(bossPictures[boss.costume % 4], 0, boss.x, boss.y, 1.0, 0.0, 255);
        DrawFamiliars(boss);
        for (const Bullet& b : boss.bullets) {
            if (!b.IsLive()) continue;
            bool faded = b.state == BulletState::Faded || b.state == BulletState::SturdyFaded;
            Draw(kinds[b.kind], b.colour, b.x, b.y, 1.0, b.angle + fm::kHalfPi, faded ? 64 : 255);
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
    Texture bossPictures[4];
    Texture circles[2];
    Texture sun;
    Texture marker;
    std::vector<SDL_Texture*> owned;
};

// --- running the frames -----------------------------------------------------------------
struct Row {
    double first = 0;
    double mean = 0;
    double min = 0;
};

struct Run {
    Boss* boss = nullptr;
    SdlReference* reference = nullptr;
};

void OurFrame(void* context) {
    ClearScreen();
    static_cast<Run*>(context)->boss->DrawBattle();
}

void ReferenceFrame(void* context) {
    Run* run = static_cast<Run*>(context);
    run->reference->DrawFrame(*run->boss);
}

// The first frame alone, a few untimed frames, then `frames` timed ones; the bullets move
// between frames as in the game, untimed.
Row TimeFrames(Run& run, void (*frame)(void*), int warmup, int frames) {
    Row row;
    row.first = MillisecondsOf(frame, &run);
    for (int i = 0; i < warmup; ++i) {
        run.boss->MoveBullets();
        frame(&run);
    }
    FrameTimes times(frames);
    for (int i = 0; i < frames; ++i) {
        run.boss->MoveBullets();
        times.Time([&] { frame(&run); });
    }
    row.mean = times.Mean();
    row.min = times.Min();
    return row;
}

void SaveShots(const std::string& prefix, SdlReference& reference) {
    std::string ours = prefix + "-ours.png", theirs = prefix + "-sdl.png";
    platform_hooks::SaveScreenshot(ours.c_str());
    if (IMG_SavePNG(reference.Surface(), theirs.c_str()) != 0)
        std::fprintf(stderr, "bench_battle_sdl: cannot write %s\n", theirs.c_str());
    std::printf("wrote %s and %s\n", ours.c_str(), theirs.c_str());
}

void PrintHeader(int frames, int warmup) {
    std::printf("battle frame, sdl backend offscreen vs SDL software renderer, ms per frame\n");
    std::printf("timed: ClearScreen + DrawBattle (ours) / RenderClear + same sprites + RenderFlush (SDL)\n");
    std::printf("not timed: MoveBullets, PumpMessages, PresentFrame (below); SDL side draws no text\n");
    std::printf("first = first frame with the turned-sprite cache empty; mean/min over %d frames after %d warm-up\n",
                frames, warmup);
    std::printf("lasers: none in the scene; familiars: 2 plain, 2 additive\n\n");
    std::printf("%-10s %7s | %8s %8s %8s | %8s %8s %8s | %9s\n", "mix", "bullets", "first", "mean", "min", "first",
                "mean", "min", "SDL/ours");
    std::printf("%-10s %7s | %-26s | %-26s | %9s\n", "", "", "    ours (sdl backend)", "    SDL RenderCopyExF",
                "mean");
}

// --- PresentFrame into an offscreen window ------------------------------------------------
// The window, renderer and screen texture as the backend makes them for the game, handed to
// it for the time of this measurement.
bool OpenPresentWindow(int width, int height, std::string& rendererName) {
    SdlBackend& s = Sdl();
    s.window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!s.window) return false;
    s.renderer = SDL_CreateRenderer(s.window, -1, 0);
    if (!s.renderer) return false;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(s.renderer, &info);
    rendererName = info.name;
    SDL_RenderSetLogicalSize(s.renderer, s.screenWidth, s.screenHeight);
    s.screenTexture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                        s.screenWidth, s.screenHeight);
    s.headless = false;
    return s.screenTexture != nullptr;
}

void ClosePresentWindow() {
    SdlBackend& s = Sdl();
    if (s.screenTexture) SDL_DestroyTexture(s.screenTexture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s.screenTexture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.headless = true;
}

void TimePresent(int frames) {
    std::printf("\nPresentFrame alone (upload of the back buffer, scaling, present), offscreen window\n");
    std::printf("%-12s %-10s %8s %8s\n", "window", "renderer", "mean", "min");
    const int sizes[2][2] = {{kScreenWidth, kScreenHeight}, {1440, 1080}};
    for (const auto& size : sizes) {
        std::string name;
        if (!OpenPresentWindow(size[0], size[1], name)) {
            std::printf("%dx%d: cannot open a window: %s\n", size[0], size[1], SDL_GetError());
            ClosePresentWindow();
            continue;
        }
        PresentFrame();
        FrameTimes times(frames);
        for (int i = 0; i < frames; ++i) times.Time([] { PresentFrame(); });
        char label[32];
        std::snprintf(label, sizeof label, "%dx%d", size[0], size[1]);
        std::printf("%-12s %-10s %8.3f %8.3f\n", label, name.c_str(), times.Mean(), times.Min());
        ClosePresentWindow();
    }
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
    Options options(argc, argv);
    if (!options.ok) return 1;
    args.frames = options.frames;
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
    auto boss = std::make_unique<Boss>();
    boss->Load();
    SdlReference reference;
    if (!reference.Open()) {
        std::fprintf(stderr, "bench_battle_sdl: cannot set up SDL's software renderer: %s\n", SDL_GetError());
        return 1;
    }
    Run run{boss.get(), &reference};
    PrintHeader(args.frames, options.warmup);
    for (BulletMix mix : options.mixes) {
        for (int live : args.counts) {
            BuildBattleScene(*boss, live, mix);
            Sdl().rotations.Clear();
            Row ours = TimeFrames(run, OurFrame, options.warmup, args.frames);
            Row theirs;
            if (options.sdlSide) {
                BuildBattleScene(*boss, live, mix);
                theirs = TimeFrames(run, ReferenceFrame, options.warmup, args.frames);
            }
            std::printf("%-10s %7d | %8.2f %8.2f %8.2f | %8.2f %8.2f %8.2f | %8.1fx\n", MixName(mix),
                        LiveBulletCount(*boss), ours.first, ours.mean, ours.min, theirs.first, theirs.mean,
                        theirs.min, theirs.mean / ours.mean);
            std::fflush(stdout);
        }
    }
    if (!options.shots.empty()) SaveShots(options.shots, reference);
    TimePresent(args.frames);
    reference.Close();
    boss.reset();
    PlatformEnd();
    return 0;
}
