#include "TabularFigures.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace tabular_figures {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of text in the face's own spacing, or one figure cell (a digit, or a padding space).
struct Piece {
    std::string text;
    bool cell = false;
    int x = 0;  // where the piece starts, from the text's left edge
};

// Spaces pad a number when only spaces stand between them and its first digit; the space
// that follows a word ("Graze 1000") still separates it from the number at its own width, so
// "Graze %4d" is the word, a space and four cells for every count below 10000.
std::vector<Piece> Split(const std::string& utf8) {
    std::vector<Piece> pieces;
    for (size_t i = 0; i < utf8.size(); ++i) {
        bool cell = IsDigit(utf8[i]);
        if (utf8[i] == ' ') {
            size_t next = utf8.find_first_not_of(' ', i);
            bool afterWord = i > 0 && utf8[i - 1] != ' ' && !IsDigit(utf8[i - 1]);
            cell = !afterWord && next != std::string::npos && IsDigit(utf8[next]);
        }
        if (cell || pieces.empty() || pieces.back().cell)
            pieces.push_back(Piece{std::string(1, utf8[i]), cell, 0});
        else
            pieces.back().text += utf8[i];
    }
    return pieces;
}

int Advance(TTF_Font* face, char c) {
    int advance = 0;
    if (TTF_GlyphMetrics32(face, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &advance) != 0) return 0;
    return advance;
}

// Source over destination, both unpremultiplied ARGB8888, the source's top-left at (x, y).
void Over(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h) continue;
        const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w) continue;
            Uint32 s = from[sx], d = to[dx];
            int sa = s >> 24, da = d >> 24;
            if (sa == 0) continue;
            int under = da * (255 - sa) / 255;
            int a = sa + under;
            auto channel = [&](int shift) {
                int v = (((s >> shift) & 255) * sa + ((d >> shift) & 255) * under + a / 2) / a;
                return static_cast<Uint32>(std::min(v, 255)) << shift;
            };
            to[dx] = static_cast<Uint32>(a) << 24 | channel(16) | channel(8) | channel(0);
        }
    }
}

// Lays each drawn piece of one layer, in `font`, onto `canvas`, offset by (dx, dy); digits
// are centred in their cells by the advances of `face`.
bool Layer(SDL_Surface* canvas, TTF_Font* font, TTF_Font* face, const std::vector<Piece>& pieces, SDL_Color colour,
           int cell, int dx, int dy) {
    for (const Piece& p : pieces) {
        if (p.text.find_first_not_of(' ') == std::string::npos) continue;  // spaces draw nothing
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, p.text.c_str(), colour);
        if (!drawn) return false;
        int x = p.x + (p.cell ? (cell - Advance(face, p.text[0])) / 2 : 0);
        Over(canvas, drawn, x + dx, dy);
        SDL_FreeSurface(drawn);
    }
    return true;
}

}  // namespace

bool HasFigures(const std::string& utf8) { return std::any_of(utf8.begin(), utf8.end(), IsDigit); }

SDL_Surface* Render(TTF_Font* face, TTF_Font* edge, int edgeSize, const std::string& utf8, SDL_Color colour,
                    SDL_Color edgeColour) {
    int cell = 0;
    for (char c = '0'; c <= '9'; ++c) cell = std::max(cell, Advance(face, c));
    if (cell <= 0) return nullptr;
    std::vector<Piece> pieces = Split(utf8);
    int x = 0;
    for (Piece& p : pieces) {
        p.x = x;
        int width = 0;
        if (p.cell)
            width = cell;
        else if (TTF_SizeUTF8(face, p.text.c_str(), &width, nullptr) != 0)
            return nullptr;
        x += width;
    }
    const int margin = edge ? edgeSize : 0;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, x + 2 * margin, TTF_FontHeight(face) + 2 * margin, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);
    // As for a whole line: the outline first, the text on it, moved in by the outline's width.
    bool ok = (!edge || Layer(canvas, edge, face, pieces, edgeColour, cell, 0, 0)) &&
              Layer(canvas, face, face, pieces, colour, cell, margin, margin);
    if (!ok) {
        SDL_FreeSurface(canvas);
        return nullptr;
    }
    return canvas;
}

}  // namespace tabular_figures
