// Whole frames of the real game through a scripted battle on Hard: the real Game, the real sdl
// backend and the real frame loop, with a window on SDL's offscreen video driver and sound on
// the dummy audio device (the music streams and the sounds mix as on a real one).
//
// The script first leaves the title and then the main menu alone for ten seconds each (a still
// screen: its share of a processor is measured for the whole program, the music's streaming
// included), walks the menus (wide shot, Hard), then holds Shot for the whole battle while
// weaving across the field (left Control held too, which reads the conversations through),
// drops the slow key now and then and fires a bomb every 15 s; the
// ship cannot die (as the headless runner's --invincible) and its bomb stock is kept full,
// so the battle runs through every attack the game has, with its bombs. The random numbers
// are seeded with 1, so every run plays the same battle.
//
// A frame is one turn of the game's loop: PumpMessages, PresentFrame, ClearScreen and
// Game::Update (logic, drawing and the frame rate's text), as the game runs them.
//   cpu    processor time of the turn on the game's thread and the drawing helpers;
//   wall   elapsed time of the turn without the pacing's sleep (on a busy machine it includes
//          time given to other programs).
// Paced (the default): the real clock, each frame waiting for its slot as in the game.
// --unpaced: a virtual clock, frames back to back (cheaper: caches stay warm); the title's
// last frame waits (untimed) for what the helper threads make ahead while the title shows.
// Every --naive-every frames (default 30) the frame's drawing operations are also drawn the
// naive way, after the frame and not counted in it: SDL's software renderer with one
// SDL_RenderCopyExF per picture, SDL_RenderGeometry for stretched ones, textures made once
// per picture; the ratio compares that drawing alone with our whole frame. That drawing cools
// the caches for the frames after it (the next one costs about 0.6 ms more on average), so
// the figures to hold against a budget are taken with --naive-every 0, no naive side at all.
// Left out: the X server's work of showing a window (there is none offscreen), start-up
// (see bench_startup) and the menus before the battle (counted apart), and frames whose
// processor clocks jumped (more processor time than their threads could use in their elapsed
// time: listed apart). It also counts the blitting copies and texts made in frames rather
// than ahead.
//
// bench_game_null runs the same script through a platform that does nothing: the game logic
// alone (menus, player, boss, attacks, conversation, background and side board, and the
// draw calls' arguments), thread processor time, frames back to back; no naive side.
//
// Run from the build folder (it reads dat/):
//   bench/bench_game [--unpaced] [--frames N (cap)] [--naive-every 30 (0: none)] [--times FILE]
//   bench/bench_game_null [--frames N (cap)] [--times FILE]
// --times writes "FRAME SCREEN ATTACK CPU_MS WALL_MS ELAPSED_MS" a line for every frame
// (elapsed: wall with the pacing's sleep).
#include <time.h>

#ifdef BENCH_SDL
#include <SDL.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "BenchSupport.h"
#include "app/Entry.h"
#include "app/Game.h"
#include "app/Keyboard.h"
#ifdef BENCH_SDL
#include "sdl/Backend.h"
#define BENCH_BACKEND "sdl"
#else
#define BENCH_BACKEND "null"
#endif

namespace {

constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
constexpr int kBombEvery = 900;
constexpr int kStillFrames = 600;  // on the title, then on the main menu

struct Options {
    bool paced = true;
    int cap = 40000;
    int naiveEvery = 30;
    std::string times;
    Options(int argc, char** argv) {
        for (int i = 1; i < argc; ++i) {
            std::string key = argv[i];
            const char* value = i + 1 < argc ? argv[i + 1] : "";
            if (key == "--unpaced") paced = false;
            if (key == "--frames") cap = std::max(1, std::atoi(value));
            if (key == "--naive-every") naiveEvery = std::max(0, std::atoi(value));
            if (key == "--times") times = value;
        }
    }
};

// --- the naive way: SDL's software renderer, one call per picture ---------------------------
#ifdef BENCH_SDL
class NaiveDrawing : public DrawTap {
public:
    bool Open() {
        target = SDL_CreateRGBSurfaceWithFormat(0, 960, 720, 32, SDL_PIXELFORMAT_RGB888);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        return renderer != nullptr;
    }
    ~NaiveDrawing() override {
        for (auto& t : textures) SDL_DestroyTexture(t.second);
        for (auto& t : texts) SDL_DestroyTexture(t.second);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
    bool recording = false;

    // Draws the recorded frame; returns its processor milliseconds.
    double Replay() {
        for (const Op& op : ops) Prepare(op);  // textures are made once per picture, untimed
        double start = CpuMilliseconds();
        for (const Op& op : ops) Run(op);
        SDL_RenderFlush(renderer);
        double spent = CpuMilliseconds() - start;
        ops.clear();
        return spent;
    }

    void Clear() override { Add(Op{.kind = Kind::Clear}); }
    void Picture(int32_t image, float x, float y, double scale, double angle, bool centred, bool transparent,
                 bool flipX, bool flipY) override {
        Add(Op{.kind = Kind::Picture,
               .image = image,
               .x = x,
               .y = y,
               .scale = scale,
               .angle = angle,
               .centred = centred,
               .transparent = transparent,
               .flipX = flipX,
               .flipY = flipY});
    }
    void Quad(int32_t image, const Point* c, bool transparent) override {
        Op op{.kind = Kind::Quad, .image = image, .transparent = transparent};
        std::copy(c, c + 4, op.corners);
        Add(op);
    }
    void Rect(int x1, int y1, int x2, int y2, Colour colour, bool filled) override {
        Add(Op{.kind = Kind::Rect, .i = {x1, y1, x2, y2}, .colour = colour, .filled = filled});
    }
    void Line(int x1, int y1, int x2, int y2, Colour colour, int) override {
        Add(Op{.kind = Kind::Line, .i = {x1, y1, x2, y2}, .colour = colour});
    }
    void Text(int x, int y, const Sprite& text) override {
        Add(Op{.kind = Kind::Text, .i = {x, y, 0, 0}, .text = &text});
    }
    void Blend(int mode, int parameter) override { Add(Op{.kind = Kind::Blend, .i = {mode, parameter, 0, 0}}); }
    void Bilinear(bool on) override { Add(Op{.kind = Kind::Bilinear, .filled = on}); }
    void Clip(int x1, int y1, int x2, int y2) override { Add(Op{.kind = Kind::Clip, .i = {x1, y1, x2, y2}}); }

private:
    enum class Kind { Clear, Picture, Quad, Rect, Line, Text, Blend, Bilinear, Clip };
    struct Op {
        Kind kind = Kind::Clear;
        int32_t image = -1;
        float x = 0, y = 0;
        double scale = 1, angle = 0;
        bool centred = false, transparent = false, flipX = false, flipY = false;
        Point corners[4] = {};
        int i[4] = {};
        Colour colour = 0;
        bool filled = false;
        const Sprite* text = nullptr;
    };
    void Add(const Op& op) {
        if (recording) ops.push_back(op);
    }

    SDL_Texture* TextureOf(int32_t image) {
        auto found = textures.find(image);
        if (found != textures.end()) return found->second;
        SDL_Texture* t = nullptr;
        if (ImageStore::Entry* e = Sdl().images.Find(image)) {
            ::Picture& p = e->picture;
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.pixels.data(), p.width, p.height, 32, p.width * 4,
                                                                SDL_PIXELFORMAT_ARGB8888);
            if (s) t = SDL_CreateTextureFromSurface(renderer, s);
            if (s) SDL_FreeSurface(s);
        }
        textures[image] = t;
        return t;
    }

    SDL_Texture* TextureOf(const Sprite& text) {
        auto found = texts.find(&text);
        if (found != texts.end()) return found->second;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, text.fullWidth), std::max(1, text.fullHeight),
                                                        32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0);
        for (int y = 0; y < text.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + (y + text.offsetY) * s->pitch);
            for (int x = text.Begin(y); x < text.End(y); ++x) row[text.offsetX + x] = text.Span(y)[x - text.Begin(y)];
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        SDL_FreeSurface(s);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        texts[&text] = t;
        return t;
    }

    void Prepare(const Op& op) {
        if (op.kind == Kind::Picture || op.kind == Kind::Quad) TextureOf(op.image);
        if (op.kind == Kind::Text) TextureOf(*op.text);
    }

    void Style(SDL_Texture* t, bool transparent) {
        SDL_BlendMode mode = !transparent && blend == kBlendNone ? SDL_BLENDMODE_NONE
                             : blend == kBlendAdd                ? SDL_BLENDMODE_ADD
                                                                 : SDL_BLENDMODE_BLEND;
        SDL_SetTextureBlendMode(t, mode);
        SDL_SetTextureAlphaMod(t, static_cast<Uint8>(blend == kBlendNone ? 255 : strength));
        SDL_SetTextureScaleMode(t, bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }

    void Run(const Op& op) {
        switch (op.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
                SDL_RenderClear(renderer);
                break;
            case Kind::Picture: {
                SDL_Texture* t = TextureOf(op.image);
                int w = 0, h = 0;
                if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) break;
                Style(t, op.transparent);
                float sw = static_cast<float>(w * op.scale), sh = static_cast<float>(h * op.scale);
                SDL_FRect at = op.centred ? SDL_FRect{op.x - sw / 2, op.y - sh / 2, sw, sh}
                                          : SDL_FRect{op.x, op.y, sw, sh};
                int flip = (op.flipX ? SDL_FLIP_HORIZONTAL : 0) | (op.flipY ? SDL_FLIP_VERTICAL : 0);
                SDL_RenderCopyExF(renderer, t, nullptr, &at, op.angle * kDegreesPerRadian, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
                break;
            }
            case Kind::Quad: {
                SDL_Texture* t = TextureOf(op.image);
                if (!t) break;
                Style(t, op.transparent);
                const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                SDL_Vertex v[4];
                for (int k = 0; k < 4; ++k)
                    v[k] = SDL_Vertex{{static_cast<float>(op.corners[k].x), static_cast<float>(op.corners[k].y)},
                                      {255, 255, 255, 255},
                                      {uv[k][0], uv[k][1]}};
                const int order[6] = {0, 1, 2, 0, 2, 3};
                SDL_RenderGeometry(renderer, t, v, 4, order, 6);
                break;
            }
            case Kind::Rect: {
                Colour c = op.colour;
                SDL_SetRenderDrawBlendMode(renderer, blend == kBlendAdd     ? SDL_BLENDMODE_ADD
                                                     : blend == kBlendAlpha ? SDL_BLENDMODE_BLEND
                                                                            : SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, c >> 16 & 255, c >> 8 & 255, c & 255,
                                       blend == kBlendNone ? 255 : strength);
                SDL_Rect r{op.i[0], op.i[1], op.i[2] - op.i[0], op.i[3] - op.i[1]};
                if (op.filled) {
                    SDL_RenderFillRect(renderer, &r);
                } else {
                    SDL_RenderDrawRect(renderer, &r);
                }
                break;
            }
            case Kind::Line: {
                Colour c = op.colour;
                SDL_SetRenderDrawColor(renderer, c >> 16 & 255, c >> 8 & 255, c & 255, 255);
                SDL_RenderDrawLine(renderer, op.i[0], op.i[1], op.i[2], op.i[3]);
                break;
            }
            case Kind::Text: {
                SDL_Texture* t = TextureOf(*op.text);
                SDL_Rect at{op.i[0], op.i[1], op.text->fullWidth, op.text->fullHeight};
                SDL_RenderCopy(renderer, t, nullptr, &at);
                break;
            }
            case Kind::Blend:
                blend = op.i[0];
                strength = std::clamp(op.i[1], 0, 255);
                break;
            case Kind::Bilinear:
                bilinear = op.filled;
                break;
            case Kind::Clip: {
                SDL_Rect r{op.i[0], op.i[1], op.i[2] - op.i[0], op.i[3] - op.i[1]};
                SDL_RenderSetClipRect(renderer, &r);
                break;
            }
        }
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<int32_t, SDL_Texture*> textures;
    std::unordered_map<const Sprite*, SDL_Texture*> texts;
    std::vector<Op> ops;
    int blend = kBlendNone;
    int strength = 255;
    bool bilinear = false;
};

int64_t SleptMicroseconds() { return Sdl().sleptMicroseconds; }
int HelperThreads() { return Sdl().canvas.HelperThreads(); }
int BlitCopiesMadeInFrames() { return Sdl().images.MadeWhereDrawn(); }
int TextsRenderedInFrames() { return Sdl().text.Rasterised(); }
int TextsPreparedAhead() { return Sdl().text.Preparer().Made(); }
void WaitForWorkAhead() {
    Sdl().images.WaitForPrepared();
    Sdl().text.Preparer().WaitUntilDone();
}
std::string VideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "none";
}
#else
// Nothing is drawn, so there is nothing to draw the naive way.
struct NaiveDrawing {
    bool recording = false;
    bool Open() { return true; }
    double Replay() { return 0; }
};
int64_t SleptMicroseconds() { return 0; }
int HelperThreads() { return 0; }
int BlitCopiesMadeInFrames() { return 0; }
int TextsRenderedInFrames() { return 0; }
int TextsPreparedAhead() { return 0; }
void WaitForWorkAhead() {}
std::string VideoDriver() { return "no"; }
#endif

// --- the scripted battle ----------------------------------------------------------------
struct Frame {
    int frame;
    int screen;
    int attack;
    bool beam;
    int bullets;
    double cpu;
    double wall;
    double elapsed;  // wall with the pacing's sleep: the helpers may work meanwhile
};

struct Run {
    Options options;
    NaiveDrawing naive;
    char keys[256] = {};
    std::vector<Frame> frames;
    std::vector<double> naiveMs, ratios;
    int battleStart = 0;
    int screenBefore = 0;
    bool battleOver = false;
    double cpuMark = 0, wallMark = 0;
    int64_t sleptMark = 0;
    int helpers = 0;
    std::string videoDriver;
    double stillStart[2][2] = {};
    double stillShare[2] = {-1, -1};
    // Counted at the end of the last frame, before the platform ends.
    int blitCopiesInFrames = 0, textsInFrames = 0, textsAhead = 0;
    int blitCopiesBeforeBattle = 0;

    explicit Run(const Options& o) : options(o) {}

    void Keys(int frame) {
        std::memset(keys, 0, sizeof keys);
        // Menus: leave the title, Play, wide shot (two down), Hard (two right).
        const int t0 = kStillFrames, t1 = 2 * kStillFrames;
        const int menu[][2] = {{t0, kKeyZ},      {t1, kKeyZ},          {t1 + 10, kKeyDown},  {t1 + 15, kKeyDown},
                               {t1 + 20, kKeyZ}, {t1 + 30, kKeyRight}, {t1 + 35, kKeyRight}, {t1 + 40, kKeyZ}};
        for (const auto& step : menu)
            if (frame == step[0]) keys[step[1]] = 1;
        if (battleStart == 0 || frame <= battleStart) return;
        int t = frame - battleStart;
        keys[kKeyZ] = 1;
        keys[kKeyLeftControl] = 1;  // reads the conversations through, a record every fifth frame
        int weave = (t / 90) % 4;   // left, up, right, down, each a second and a half
        const int moves[4] = {kKeyLeft, kKeyUp, kKeyRight, kKeyDown};
        if (t % 90 < 45) keys[moves[weave]] = 1;
        if ((t / 300) % 3 == 1) keys[kKeyLeftShift] = 1;
        if (t % kBombEvery == 200) keys[kKeyX] = 1;
    }

    static void BeforeUpdate(int frame, void* self) {
        Run* r = static_cast<Run*>(self);
        if (frame == 1) {  // start-up is bench_startup's business
            r->cpuMark = CpuMilliseconds();
            r->wallMark = WallMilliseconds();
            r->sleptMark = SleptMicroseconds();
            r->helpers = HelperThreads();
            r->videoDriver = VideoDriver();
        }
        r->Keys(frame);
        platform_hooks::SetInjectedInput(r->keys, 0);
#ifdef BENCH_SDL
        const int every = r->options.naiveEvery;
        r->naive.recording = every > 0 && r->battleStart > 0 && frame % every == 0;
#endif
    }

    // The whole program's processor time (every thread, the sound's too) over a still screen.
    static double ProgramCpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
    }
    void MeasureStill(int frame) {
        // From the 2nd second of each still screen to its end: past loading and the first draw.
        const int marks[2][2] = {{60, kStillFrames}, {kStillFrames + 60, 2 * kStillFrames}};
        for (int s = 0; s < 2; ++s) {
            if (frame == marks[s][0]) stillStart[s][0] = ProgramCpuMs(), stillStart[s][1] = WallMilliseconds();
            if (frame == marks[s][1])
                stillShare[s] = (ProgramCpuMs() - stillStart[s][0]) / (WallMilliseconds() - stillStart[s][1]);
        }
    }

    static bool AfterUpdate(int frame, Game& game, bool keepGoing, void* self) {
        Run* r = static_cast<Run*>(self);
        r->MeasureStill(frame);
        double cpu = CpuMilliseconds() - r->cpuMark;
        double elapsed = WallMilliseconds() - r->wallMark;
        double wall = elapsed - static_cast<double>(SleptMicroseconds() - r->sleptMark) / 1000.0;
        int screen = static_cast<int>(game.screen);
        bool inBattle = r->screenBefore >= static_cast<int>(Screen::PlayStart);
        if (screen == static_cast<int>(Screen::PlayStart)) {
            r->battleStart = frame + 1;
            r->blitCopiesBeforeBattle = BlitCopiesMadeInFrames();
        }
        if (inBattle && screen == static_cast<int>(Screen::Menu)) r->battleOver = true;
        int bullets = 0;
        if (inBattle)
            for (const Bullet& b : game.boss.bullets) bullets += b.IsLive();
        r->frames.push_back(Frame{frame, screen, inBattle ? game.boss.attackIndex : -1, game.player.beamOn, bullets,
                                  cpu, wall, elapsed});
        r->screenBefore = screen;
        if (r->naive.recording) {
            r->naive.recording = false;
            double naiveMs = r->naive.Replay();
            r->naiveMs.push_back(naiveMs);
            r->ratios.push_back(naiveMs / cpu);
        }
        // The ship cannot die and always has bombs.
        if (game.bossResult == kDrivePlayerHit) game.bossResult = kDriveNothing;
        if (inBattle) game.player.bombs = 2;
        // Unpaced, the title's ten seconds pass in a blink: the copies and texts made ahead while
        // it shows are waited for at its end, as its ten seconds would have let them be made.
        if (!r->options.paced && frame == kStillFrames - 1) WaitForWorkAhead();
        r->blitCopiesInFrames = BlitCopiesMadeInFrames();
        r->textsInFrames = TextsRenderedInFrames();
        r->textsAhead = TextsPreparedAhead();
        r->cpuMark = CpuMilliseconds();
        r->wallMark = WallMilliseconds();
        r->sleptMark = SleptMicroseconds();
        return keepGoing && !r->battleOver && frame < r->options.cap;
    }
};

// On a virtual machine the threads' processor clocks now and then jump ahead (by about 100 ms
// here): a frame then shows more processor time than its threads could have used in its
// elapsed time. Such a frame's processor time is no measurement; it is left out of the figures
// and listed. Slack: the clocks' granularity and the helpers' time read at the frame's edges.
constexpr double kJumpSlackMs = 2.0;
constexpr double kBudgetMs = 8.0;  // frames above it are listed with their elapsed time
bool ClockJumped(const Frame& f, int threads) { return f.cpu > f.elapsed * threads + kJumpSlackMs; }
int usableThreads = 1;  // the game's thread and its drawing helpers, at most one per processor

void PrintStats(const char* label, const std::vector<Frame>& frames, bool (*keep)(const Frame&, int), int arg) {
    FrameTimes t;
    const Frame* dearest = nullptr;
    for (const Frame& f : frames) {
        if (!keep(f, arg) || ClockJumped(f, usableThreads)) continue;
        t.Add(f.wall, f.cpu);
        if (!dearest || f.cpu > dearest->cpu) dearest = &f;
    }
    if (dearest == nullptr) return;  // no frame kept
    Stats c = t.Cpu(), w = t.Wall();
    std::printf("%-24s %7zu | %6.2f %6.2f %6.2f | %6.2f %6.2f %6.2f | %6d %5d %s\n", label, t.Count(), c.p50, c.p99,
                c.max, w.p50, w.p99, w.max, dearest->frame, dearest->bullets, dearest->beam ? "beam" : "");
}

}  // namespace

int main(int argc, char** argv) {
    Options options(argc, argv);
#ifndef BENCH_SDL
    options.paced = false;  // the null platform's clock stands still
#endif
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform_hooks::SetRandomSeed(1);  // the same battle run after run
    Run run(options);
#ifdef BENCH_SDL
    if (!run.naive.Open()) {
        std::fprintf(stderr, "bench_game: cannot make SDL's software renderer: %s\n", SDL_GetError());
        return 1;
    }
    if (!options.paced) Sdl().virtualClock = true;
    if (options.naiveEvery > 0) Sdl().tap = &run.naive;
#endif
    FrameHooks hooks;
    hooks.context = &run;
    hooks.beforeUpdate = Run::BeforeUpdate;
    hooks.afterUpdate = Run::AfterUpdate;
    run.cpuMark = CpuMilliseconds();
    run.wallMark = WallMilliseconds();
    int status = RunGame(LaunchOptions{}, &hooks);
#ifdef BENCH_SDL
    Sdl().tap = nullptr;
#endif
    platform_hooks::SetInjectedInput(nullptr, 0);
    if (status != 0) return status;

    if (!options.times.empty()) {
        if (FILE* f = std::fopen(options.times.c_str(), "w")) {
            for (const Frame& fr : run.frames)
                std::fprintf(f, "%d %d %d %.4f %.4f %.4f\n", fr.frame, fr.screen, fr.attack, fr.cpu, fr.wall,
                             fr.elapsed);
            if (std::fclose(f) != 0) std::fprintf(stderr, "bench_game: writing %s failed\n", options.times.c_str());
        } else {
            std::fprintf(stderr, "bench_game: cannot write %s\n", options.times.c_str());
        }
    }
    std::printf(
        "whole frames of the game, %s, on the %s platform, %s video with %d drawing helper(s); milliseconds a frame\n",
        options.paced ? "paced as the game runs" : "unpaced (back to back)", BENCH_BACKEND, run.videoDriver.c_str(),
        run.helpers);
    std::printf("battle %s after %zu frames\n", run.battleOver ? "finished" : "cut short", run.frames.size());
    usableThreads = std::max(1, std::min(1 + run.helpers, static_cast<int>(std::thread::hardware_concurrency())));
    std::vector<const Frame*> jumps;
    for (const Frame& f : run.frames)
        if (ClockJumped(f, usableThreads)) jumps.push_back(&f);
    std::printf(
        "left out: %zu frame(s) whose processor time exceeds what %d thread(s) could use in their elapsed time "
        "(+%.0f ms): the processor clocks jumped%s",
        jumps.size(), usableThreads, kJumpSlackMs, jumps.empty() ? "\n" : ";");
    for (const Frame* f : jumps) std::printf(" %d (cpu %.1f in %.1f)", f->frame, f->cpu, f->wall);
    if (!jumps.empty()) std::printf("\n");
    int over = 0;
    for (const Frame& f : run.frames) over += !ClockJumped(f, usableThreads) && f.cpu > kBudgetMs;
    std::printf("frames above %.0f ms of processor time: %d;", kBudgetMs, over);
    for (const Frame& f : run.frames)
        if (!ClockJumped(f, usableThreads) && f.cpu > kBudgetMs)
            std::printf(" %d (attack %d, cpu %.1f in %.1f elapsed)", f.frame, f.attack, f.cpu, f.elapsed);
    std::printf("\n");
    std::printf("%-24s %7s | %-20s | %-20s | %s\n", "", "frames", "cpu  p50    p99    max", "wall p50    p99    max",
                "dearest (cpu): frame, live bullets, beam");
    PrintStats(
        "title, still", run.frames, [](const Frame& f, int) { return f.attack < 0 && f.frame < kStillFrames; }, 0);
    PrintStats(
        "main menu, still", run.frames,
        [](const Frame& f, int) { return f.attack < 0 && f.frame >= kStillFrames && f.frame < 2 * kStillFrames; }, 0);
    PrintStats(
        "menus, walked", run.frames, [](const Frame& f, int) { return f.attack < 0 && f.frame >= 2 * kStillFrames; },
        0);
    PrintStats(
        "battle, all frames", run.frames, [](const Frame& f, int) { return f.attack >= 0; }, 0);
    PrintStats(
        "  with the bomb beam", run.frames, [](const Frame& f, int) { return f.attack >= 0 && f.beam; }, 0);
    for (int slot = 0; slot < 11; ++slot) {
        char label[32];
        std::snprintf(label, sizeof label, "  attack slot %d", slot);
        PrintStats(
            label, run.frames, [](const Frame& f, int s) { return f.attack == s; }, slot);
    }
    if (options.paced) {
        for (int s = 0; s < 2; ++s)
            if (run.stillShare[s] >= 0)
                std::printf("%s, still: the whole program used %.1f %% of a processor (all threads, sound included)\n",
                            s == 0 ? "title" : "main menu", 100 * run.stillShare[s]);
    }
#ifdef BENCH_SDL
    std::printf(
        "blitting copies made in frames (none ready when first drawn): %d, %d of them in the battle; texts rendered "
        "in frames: %d (changing figures among them), rendered ahead off the game's thread: %d\n",
        run.blitCopiesInFrames, run.blitCopiesInFrames - run.blitCopiesBeforeBattle, run.textsInFrames, run.textsAhead);
    Stats n = Summarize(run.naiveMs), ratio = Summarize(run.ratios);
    if (run.naiveMs.empty())
        std::printf("naive drawing: none (--naive-every 0)\n");
    else
        std::printf(
            "naive drawing of %zu battle frames (SDL_RenderCopyExF each): cpu p50 %.2f p99 %.2f max %.2f;\n"
            "  naive drawing / our whole frame: p50 %.1fx, min %.1fx, max %.1fx\n",
            run.naiveMs.size(), n.p50, n.p99, n.max, ratio.p50, ratio.min, ratio.max);
#endif
    return 0;
}
