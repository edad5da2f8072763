/*
 * Both ways in go through RegularFile and report a refusal as null with the reason in `why`. Open
 * hands the descriptor on to a C stream and then to SDL, each step owning it after the last; Read
 * leaves the data in the caller's vector.
 */
#include "FileStream.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

SDL_RWops* FileStream::Open(const char* path, RegularFile::Kind kind, std::string& why) {
    RegularFile file;
    if (!file.Open(path, kind)) {
        why = file.Why();
        return nullptr;
    }
    // Buffered by the C library: fonts are read a glyph at a time.
    int descriptor = file.Release();
    std::FILE* stdioFile = fdopen(descriptor, "rb");
    if (!stdioFile) {
        // Read before close, which may change errno; the descriptor is still ours here.
        why = std::strerror(errno);
        close(descriptor);
        return nullptr;
    }
    // SDL_TRUE makes SDL_RWclose close the C stream as well.
    SDL_RWops* stream = SDL_RWFromFP(stdioFile, SDL_TRUE);
    if (!stream) {
        why = SDL_GetError();
        std::fclose(stdioFile);
    }
    return stream;
}

SDL_RWops* FileStream::Read(const char* path, RegularFile::Kind kind, std::vector<unsigned char>& bytes,
                            std::string& why) {
    RegularFile file;
    if (!file.Open(path, kind) || !file.ReadAll(bytes)) {
        why = file.Why();
        return nullptr;
    }
    if (bytes.empty()) {
        why = "an empty file";
        return nullptr;
    }
    if (bytes.size() > INT_MAX) {
        why = "too large";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) why = SDL_GetError();
    return stream;
}
