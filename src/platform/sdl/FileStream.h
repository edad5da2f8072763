// SDL's view of a file the game reads: an SDL_RWops over a RegularFile, so that pictures,
// sounds, tunes and fonts are opened as carefully as the conversation script (never blocking,
// only regular files, a size bound per kind) and so that we, not the library, close the file
// whether or not the library could use it.
#pragma once

#include <string>
#include <vector>

#include "RegularFile.h"

struct SDL_RWops;

class FileStream {
public:
    // A stream over the file, read as the library asks; null with `why` set when the file is
    // refused. Closed with SDL_RWclose.
    static SDL_RWops* Open(const char* path, RegularFile::Kind kind, std::string& why);
    // The whole file read into `bytes` and a stream over them, which must not outlive them.
    static SDL_RWops* Read(const char* path, RegularFile::Kind kind, std::vector<unsigned char>& bytes,
                           std::string& why);
};
