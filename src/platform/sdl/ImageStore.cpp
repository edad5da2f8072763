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
// Decoded only once its header has passed the check, so a damaged or hostile file costs no
// more than its few bytes.
bool ReadChecked(const char* path, std::vector<unsigned char>& bytes) {
    std::string why;
    bool ok = false;
    if (SDL_RWops* stream = FileStream::Read(path, RegularFile::Kind::Picture, bytes, why)) {
        int width = 0, height = 0;
        ok = PictureHeader::Check(bytes.data(), bytes.size(), width, height, why);
        SDL_RWclose(stream);
    }
    if (!ok) std::fprintf(stderr, "kiritou: cannot load picture %s: %s\n", path, why.c_str());
    return ok;
}

bool Decode(const std::vector<unsigned char>& bytes, const char* path, Picture& out) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = stream ? IMG_LoadPNG_RW(stream) : nullptr;
    if (stream) SDL_RWclose(stream);
    const bool ok = surface && PictureFromSurface(surface, out);
    if (!ok) std::fprintf(stderr, "kiritou: cannot load picture %s: %s\n", path, IMG_GetError());
    if (surface) SDL_FreeSurface(surface);
    return ok;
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

int32_t ImageStore::Add(std::shared_ptr<Entry> entry, std::string key) {
    const int32_t handle = kFirstHandle + static_cast<int32_t>(handles.size());
    byKey[key].push_back(handle);
    handles.push_back(Handle{std::move(entry), std::move(key), false});
    return handle;
}

namespace {

std::shared_ptr<ImageStore::Entry> EntryOf(Picture&& picture) {
    auto entry = std::make_shared<ImageStore::Entry>();
    entry->picture = std::move(picture);
    return entry;
}

std::string CellKey(const char* path, int total, int columns, int rows, int cellWidth, int cellHeight, int cell) {
    char place[96];
    std::snprintf(place, sizeof place, "|%d %d %d %d %d|%d", total, columns, rows, cellWidth, cellHeight, cell);
    return path + std::string(place);
}

}  // namespace

void ImageStore::MarkSpare() {
    for (Handle& handle : handles) handle.spare = true;
}

int32_t ImageStore::TakeSpare(const std::string& key) {
    auto known = byKey.find(key);
    if (known == byKey.end()) return -1;
    for (int32_t handle : known->second) {
        Handle& h = handles[static_cast<size_t>(handle - kFirstHandle)];
        if (!h.spare) continue;
        h.spare = false;
        return handle;
    }
    return -1;
}

int32_t ImageStore::Load(const char* path) {
    if (const int32_t spare = TakeSpare(path); spare >= 0) return spare;
    // The game loads several pictures more than once (each menu its own background, each
    // season picture for the boss and its familiar): each load gets its own handle to the
    // one picture, decoded once.
    auto loaded = byPath.find(path);
    if (loaded != byPath.end()) return Add(handles[static_cast<size_t>(loaded->second - kFirstHandle)].entry, path);
    auto entry = std::make_shared<Entry>();
    if (!ReadChecked(path, entry->file)) return -1;
    entry->path = path;
    entry->state.store(Entry::kWaiting);
    const int32_t handle = Add(std::move(entry), path);
    byPath.emplace(path, handle);
    return handle;
}

bool ImageStore::LoadCells(const char* path, int total, int columns, int rows, int cellWidth, int cellHeight,
                           int32_t* handlesOut) {
    for (int i = 0; i < total; ++i) handlesOut[i] = -1;
    // Taken back whole, or loaded whole: the cells of one load stay together.
    bool allSpare = total > 0;
    for (int i = 0; i < total && allSpare; ++i) {
        handlesOut[i] = TakeSpare(CellKey(path, total, columns, rows, cellWidth, cellHeight, i));
        allSpare = handlesOut[i] >= 0;
    }
    if (allSpare) return true;
    for (int i = 0; i < total; ++i) {
        if (handlesOut[i] >= 0) handles[static_cast<size_t>(handlesOut[i] - kFirstHandle)].spare = true;
        handlesOut[i] = -1;
    }
    // The sheets are small and their cells many: decoded at once.
    std::vector<unsigned char> bytes;
    if (!ReadChecked(path, bytes)) return false;
    Picture whole;
    decoded.fetch_add(1);
    if (!Decode(bytes, path, whole)) return false;  // it said why
    bool fits = columns > 0 && rows > 0 && total <= columns * rows && cellWidth > 0 && cellHeight > 0 &&
                columns * cellWidth <= whole.width && rows * cellHeight <= whole.height;
    if (!fits) {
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
        handlesOut[i] = Add(EntryOf(std::move(cell)), CellKey(path, total, columns, rows, cellWidth, cellHeight, i));
    }
    return true;
}

ImageStore::Entry* ImageStore::Find(int32_t handle) {
    if (handle < kFirstHandle || handle - kFirstHandle >= static_cast<int32_t>(handles.size())) return nullptr;
    Entry* entry = handles[static_cast<size_t>(handle - kFirstHandle)].entry.get();
    return Decoded(*entry) ? entry : nullptr;
}

bool ImageStore::Decoded(Entry& entry) {
    int state = entry.state.load(std::memory_order_acquire);
    if (state == Entry::kWaiting && entry.state.compare_exchange_strong(state, Entry::kDecoding)) {
        const bool ok = Decode(entry.file, entry.path.c_str(), entry.picture);
        entry.file = {};
        decoded.fetch_add(1);
        entry.state.store(ok ? Entry::kDecoded : Entry::kFailed, std::memory_order_release);
        entry.state.notify_all();
        return ok;
    }
    while (state == Entry::kDecoding) {
        entry.state.wait(Entry::kDecoding, std::memory_order_acquire);
        state = entry.state.load(std::memory_order_acquire);
    }
    return state == Entry::kDecoded;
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

void ImageStore::Prepare(const std::vector<std::shared_ptr<Entry>>& pictures) {
    for (const std::shared_ptr<Entry>& entry : pictures) {
        if (stopPreparing.load()) return;
        if (!Decoded(*entry)) continue;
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
    for (auto it = handles.rbegin(); it != handles.rend(); ++it)
        if (std::find(pictures.begin(), pictures.end(), it->entry) == pictures.end()) pictures.push_back(it->entry);
    stopPreparing.store(false);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A page served by any static host has one thread: the copies are made here, in the frame
    // that shows the title, before any battle.
    Prepare(pictures);
#else
    preparer = std::thread([this, pictures = std::move(pictures)] {
        // Below the game's and the drawing helpers' threads, which go first, but above what
        // others build on the machine at their lowest priority: at nice 19 such builds starved
        // it until the battle drew its pictures.
        constexpr int kPreparerNice = 5;
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPreparerNice);
        Prepare(pictures);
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
    handles.clear();
    madeWhereDrawn.store(0);
    decoded.store(0);
    byPath.clear();
    byKey.clear();
}
