#include "ImageStore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FileStream.h"
#include "PictureHeader.h"

namespace {

constexpr int32_t kFirstHandle = 1;
constexpr int kPreparerNice = 5;  // see PrepareAhead

// Decoded only once its header has passed the check, so a damaged or hostile file costs no
// more than its few bytes.
SDL_Surface* LoadSurface(const char* path) {
    std::vector<unsigned char> bytes;
    std::string why;
    SDL_Surface* surface = nullptr;
    if (SDL_RWops* stream = FileStream::Read(path, RegularFile::Kind::Picture, bytes, why)) {
        int width = 0, height = 0;
        if (PictureHeader::Check(bytes.data(), bytes.size(), width, height, why)) {
            surface = IMG_LoadPNG_RW(stream);
            if (!surface) why = IMG_GetError();
        }
        SDL_RWclose(stream);
    }
    if (!surface) std::fprintf(stderr, "kiritou: cannot load picture %s: %s\n", path, why.c_str());
    return surface;
}

Picture Mirror(const Picture& picture) {
    Picture out = picture;
    for (int y = 0; y < out.height; ++y) {
        uint32_t* row = out.pixels.data() + static_cast<size_t>(y) * out.width;
        std::reverse(row, row + out.width);
    }
    return out;
}

}  // namespace

bool PictureFromSurface(SDL_Surface* surface, Picture& out) {
    // Straight into the picture where SDL can; pictures with a palette go the long way.
    if (!SDL_ISPIXELFORMAT_INDEXED(surface->format->format) && !SDL_MUSTLOCK(surface) && !SDL_HasColorKey(surface)) {
        out.width = surface->w;
        out.height = surface->h;
        out.pixels.resize(static_cast<size_t>(surface->w) * surface->h);
        if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_ARGB8888, out.pixels.data(), surface->w * 4) == 0) {
            out.ScanAlpha();
            return true;
        }
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * argb->w,
                    static_cast<uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    out.ScanAlpha();
    return true;
}

int32_t ImageStore::Add(Picture&& picture) {
    auto entry = std::make_shared<Entry>();
    entry->picture = std::move(picture);
    entries.push_back(std::move(entry));
    return kFirstHandle + static_cast<int32_t>(entries.size()) - 1;
}

int32_t ImageStore::Load(const char* path) {
    // The game loads several pictures more than once (each menu its own background, each
    // season picture for the boss and its familiar): each load gets its own handle to the
    // one picture, decoded once.
    auto loaded = byPath.find(path);
    if (loaded != byPath.end()) {
        entries.push_back(entries[loaded->second - kFirstHandle]);
        return kFirstHandle + static_cast<int32_t>(entries.size()) - 1;
    }
    SDL_Surface* surface = LoadSurface(path);
    if (!surface) return -1;
    Picture picture;
    bool ok = PictureFromSurface(surface, picture);
    SDL_FreeSurface(surface);
    if (!ok) {
        std::fprintf(stderr, "kiritou: cannot load picture %s: %s\n", path, SDL_GetError());
        return -1;
    }
    int32_t handle = Add(std::move(picture));
    byPath.emplace(path, handle);
    return handle;
}

bool ImageStore::LoadCells(const char* path, int total, int columns, int rows, int cellWidth, int cellHeight,
                           int32_t* handlesOut) {
    for (int i = 0; i < total; ++i) handlesOut[i] = -1;
    SDL_Surface* surface = LoadSurface(path);
    if (!surface) return false;
    Picture whole;
    bool ok = PictureFromSurface(surface, whole);
    SDL_FreeSurface(surface);
    bool fits = columns > 0 && rows > 0 && total <= columns * rows && cellWidth > 0 && cellHeight > 0 &&
                columns * cellWidth <= whole.width && rows * cellHeight <= whole.height;
    if (!ok || !fits) {
        std::fprintf(stderr, "kiritou: cannot load picture %s: %d cells of %dx%d do not fit\n", path, total, cellWidth,
                     cellHeight);
        return false;
    }
    for (int i = 0; i < total; ++i) {
        Picture cell;
        cell.width = cellWidth;
        cell.height = cellHeight;
        cell.pixels.resize(static_cast<size_t>(cellWidth) * cellHeight);
        int left = (i % columns) * cellWidth, top = (i / columns) * cellHeight;
        for (int y = 0; y < cellHeight; ++y)
            for (int x = 0; x < cellWidth; ++x)
                cell.pixels[static_cast<size_t>(y) * cellWidth + x] = whole.At(left + x, top + y);
        cell.ScanAlpha();
        handlesOut[i] = Add(std::move(cell));
    }
    return true;
}

ImageStore::Entry* ImageStore::Find(int32_t handle) {
    if (handle < kFirstHandle || handle - kFirstHandle >= static_cast<int32_t>(entries.size())) return nullptr;
    return entries[handle - kFirstHandle].get();
}

ImageStore::Entry::~Entry() {
    for (auto& pair : blits)
        for (std::atomic<Sprite*>& slot : pair) delete slot.load();
}

namespace {

std::unique_ptr<Sprite> MakeBlit(const Picture& picture, bool transparent, bool mirrored) {
    Picture source = mirrored ? Mirror(picture) : Picture();
    return std::make_unique<Sprite>(MakeSprite(mirrored ? source : picture, !transparent));
}

// An opaque picture blits the same either way: cropping keeps every pixel, and every pixel
// already has full alpha.
bool SlotOf(const Picture& picture, bool transparent) { return transparent || !picture.hasAlpha; }

}  // namespace

const Sprite& ImageStore::Install(std::atomic<Sprite*>& slot, std::unique_ptr<Sprite> made) {
    Sprite* expected = nullptr;
    if (slot.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return *made.release();
    return *expected;  // the other thread's copy, the same pixels
}

const Sprite& ImageStore::Blit(Entry& entry, bool transparent, bool mirrored) {
    const bool slot = SlotOf(entry.picture, transparent);
    std::atomic<Sprite*>& copy = entry.blits[slot][mirrored];
    if (const Sprite* ready = copy.load(std::memory_order_acquire)) return *ready;
    madeWhereDrawn.fetch_add(1);
    return Install(copy, MakeBlit(entry.picture, slot, mirrored));
}

void ImageStore::Prepare(const std::vector<std::shared_ptr<Entry>>& pictures, const std::atomic<bool>& stop) {
    for (const std::shared_ptr<Entry>& entry : pictures) {
        if (stop.load()) return;
        const Picture& picture = entry->picture;
        const bool slot = SlotOf(picture, picture.hasAlpha);
        for (bool mirrored : {false, true}) {
            if (mirrored && (picture.hasAlpha || picture.width * picture.height < kMirroredFromPixels)) continue;
            std::atomic<Sprite*>& copy = entry->blits[slot][mirrored];
            if (!copy.load(std::memory_order_acquire)) Install(copy, MakeBlit(picture, slot, mirrored));
        }
    }
}

void ImageStore::PrepareAhead() {
    if (preparedOnce) return;
    preparedOnce = true;
    // A copy of the handles, newest first and each picture once: the thread never touches
    // the store's own lists, which may grow meanwhile.
    std::vector<std::shared_ptr<Entry>> pictures;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (std::find(pictures.begin(), pictures.end(), *it) == pictures.end()) pictures.push_back(*it);
    stopPreparing.store(false);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page served by any static host has one thread: the copies are made here, in the frame
    // that shows the title, before any battle.
    Prepare(pictures, stopPreparing);
#else
    preparer = std::thread([this, pictures = std::move(pictures)] {
        // Below the game's and the drawing helpers' threads, which go first, but above what
        // others build on the machine at their lowest priority: at nice 19 such builds starved
        // it until the battle drew its pictures.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPreparerNice);
        Prepare(pictures, stopPreparing);
    });
#endif
}

void ImageStore::WaitForPrepared() {
    if (preparer.joinable()) preparer.join();
}

void ImageStore::StopPreparing() {
    stopPreparing.store(true);
    if (preparer.joinable()) preparer.join();
}

void ImageStore::Clear() {
    StopPreparing();
    preparedOnce = false;
    madeWhereDrawn.store(0);
    entries.clear();
    byPath.clear();
}
