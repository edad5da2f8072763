// Every picture handle of the run, with the lazily made copies that drawing needs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Picture.h"

struct SDL_Surface;

class ImageStore {
public:
    struct Entry {
        Picture picture;
        // Blitting copies, made on first use: [transparent][mirrored].
        std::unique_ptr<Sprite> blits[2][2];
    };

    int32_t Load(const char* path);  // -1 on failure, with one line on stderr
    // `total` cells cut row by row; false (and every handle -1) on failure.
    bool LoadCells(const char* path, int total, int columns, int rows, int cellWidth, int cellHeight,
                   int32_t* handlesOut);
    Entry* Find(int32_t handle);
    const Sprite& Blit(Entry& entry, bool transparent, bool mirrored);
    void Clear();

private:
    int32_t Add(Picture&& picture);
    std::vector<std::shared_ptr<Entry>> entries;      // a picture loaded twice has two handles to one entry
    std::unordered_map<std::string, int32_t> byPath;  // the first handle of each picture file
};

// Copies an SDL surface of any format into a picture; false when it cannot be converted.
bool PictureFromSurface(SDL_Surface* surface, Picture& out);
