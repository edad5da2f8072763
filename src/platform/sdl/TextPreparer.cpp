/*
 * Draws texts into sprites on one worker thread while the game goes on. Add queues a job, Run
 * draws it with fonts of its own, and the result waits in `done` or `widths` until Take or Width
 * asks for it. `lock` guards that shared state but is let go during the drawing, and `changed`
 * wakes both the worker and anyone in WaitUntilDone. Stop ends the thread and empties everything,
 * after which Start may be called again.
 */
#include "TextPreparer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#if !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "FileStream.h"
#include "ImageStore.h"

namespace {

#if !defined(__EMSCRIPTEN__)
// Below the game's and the drawing helpers' threads, above what others build on the machine
// at their lowest priority: the texts are ready within the title's first second.
constexpr int kPreparerNice = 5;
#endif
constexpr int kBoldFrom = 7;  // thickness from which a face is drawn bold

}  // namespace

std::mutex& TextPreparer::FontLock() {
    static std::mutex fonts;
    return fonts;
}

void TextPreparer::Add(Job job) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)job;  // one thread: the texts are rendered where they are first drawn
#else
    std::lock_guard<std::mutex> hold(lock);
    // The key stays in `queued` after its sprite is taken, so the same text is not made a second
    // time until Stop clears the set.
    if (!queued.insert(job.key).second) return;
    queue.push_back(std::move(job));
    changed.notify_all();
#endif
}

void TextPreparer::Start() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    std::lock_guard<std::mutex> hold(lock);
    if (worker.joinable()) return;
    // Reset before the thread exists: a flag left over from an earlier Stop would make Run leave
    // at once.
    stopping = false;
    worker = std::thread([this] { Run(); });
#endif
}

std::optional<Sprite> TextPreparer::Take(const std::string& key) {
    std::lock_guard<std::mutex> hold(lock);
    auto found = done.find(key);
    if (found == done.end()) return std::nullopt;
    std::optional<Sprite> sprite(std::move(found->second));
    done.erase(found);
    return sprite;
}

std::string TextPreparer::WidthKey(const std::string& faceKey, const std::string& utf8) {
    // The zero byte keeps the two parts apart: "a" with "bc" and "ab" with "c" give different
    // keys.
    return faceKey + '\0' + utf8;
}

std::optional<int> TextPreparer::Width(const std::string& widthKey) const {
    std::lock_guard<std::mutex> hold(lock);
    auto found = widths.find(widthKey);
    if (found == widths.end()) return std::nullopt;
    return found->second;
}

void TextPreparer::WaitUntilDone() {
    std::unique_lock<std::mutex> hold(lock);
    // Without a running worker this returns at once, even with jobs queued, since nothing would
    // ever finish them.
    changed.wait(hold, [this] { return (queue.empty() && busy == 0) || !worker.joinable(); });
}

int TextPreparer::Made() const {
    std::lock_guard<std::mutex> hold(lock);
    return made;
}

void TextPreparer::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        changed.notify_all();
    }
    // Joined with `lock` released, because Run needs it to store the job in hand and to see
    // `stopping`.
    if (worker.joinable()) worker.join();
    std::lock_guard<std::mutex> hold(lock);
    queue.clear();
    queued.clear();
    done.clear();
    widths.clear();
    made = 0;
}

TTF_Font* TextPreparer::OpenFace(const std::string& file, int size, int thickness, std::string& why) {
    std::lock_guard<std::mutex> hold(FontLock());
    SDL_RWops* stream = FileStream::Open(file.c_str(), RegularFile::Kind::Font, why);
    if (!stream) return nullptr;
    TTF_Font* face = TTF_OpenFontRW(stream, 1, size);  // closes the stream also when it fails
    if (!face) why = TTF_GetError();
    if (face && thickness >= kBoldFrom) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    return face;
}

TTF_Font* TextPreparer::FaceFor(const Face& face, bool edged) {
    // The outline is a setting of the font itself, so the edged variant is a second font opened
    // from the same file.
    auto& fonts = edged ? edges : faces;
    auto found = fonts.find(face.key);
    if (found != fonts.end()) return found->second;
    std::string why;
    TTF_Font* font = OpenFace(face.file, face.size, face.thickness, why);
    if (font && edged) TTF_SetFontOutline(font, face.edgeSize);
    fonts[face.key] = font;  // a face that failed is not tried again
    return font;
}

void TextPreparer::Run() {
#if !defined(__EMSCRIPTEN__)
    // On Linux a thread id here lowers that one thread, not the whole process.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPreparerNice);
#endif
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
        changed.wait(hold, [this] { return stopping || !queue.empty(); });
        // Tested before the queue, so jobs still waiting at a Stop are dropped, not drawn.
        if (stopping) break;
        Job job = std::move(queue.front());
        queue.pop_front();
        // Raised before the lock goes: otherwise WaitUntilDone could find the queue empty while
        // this job is still being drawn.
        ++busy;
        hold.unlock();
        TTF_Font* face = FaceFor(job.face, false);
        TTF_Font* edge = job.edged ? FaceFor(job.face, true) : nullptr;
        std::optional<Sprite> sprite;
        int width = 0;
        const bool measured = face && TTF_SizeUTF8(face, job.utf8.c_str(), &width, nullptr) == 0;
        // An edged job whose outline font failed yields no sprite, as its key promises an edge;
        // its width is still kept.
        if (face && (edge || !job.edged)) {
            if (SDL_Surface* surface = draw(face, edge, job.face.edgeSize, job.utf8, job.rgb, job.edgeRgb)) {
                Picture picture;
                if (PictureFromSurface(surface, picture)) sprite = MakeSprite(picture, false);
                SDL_FreeSurface(surface);
            }
        }
        hold.lock();
        if (measured) widths[WidthKey(job.face.key, job.utf8)] = width;
        if (sprite) {
            done.emplace(job.key, std::move(*sprite));
            ++made;
        }
        --busy;
        changed.notify_all();
    }
    // Released before FontLock is taken, so the thread does not hold both locks here.
    hold.unlock();
    std::lock_guard<std::mutex> fontsHeld(FontLock());
    for (auto* fonts : {&faces, &edges}) {
        for (auto& [key, font] : *fonts)
            if (font) TTF_CloseFont(font);
        fonts->clear();
    }
}
