#include "Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "Sampler.h"
#include "platform.h"

namespace {

// x / 255 rounded, for x in 0..65025.
inline uint32_t Div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Destination is opaque; `a` (0..255) is the source's weight.
inline uint32_t Over(uint32_t dst, uint32_t src, uint32_t a) {
    uint32_t a256 = a + (a >> 7);
    uint32_t rb = (((src & 0xFF00FFu) * a256 + (dst & 0xFF00FFu) * (256 - a256)) >> 8) & 0xFF00FFu;
    uint32_t g = (((src & 0x00FF00u) * a256 + (dst & 0x00FF00u) * (256 - a256)) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

// Saturating add of the source scaled by `a` (0..255), two channels per lane.
inline uint32_t AddSaturate(uint32_t dst, uint32_t src, uint32_t a) {
    uint32_t a256 = a + (a >> 7);
    uint32_t rb = ((((src & 0xFF00FFu) * a256) >> 8) & 0xFF00FFu) + (dst & 0xFF00FFu);
    uint32_t g = ((((src & 0x00FF00u) * a256) >> 8) & 0x00FF00u) + (dst & 0x00FF00u);
    uint32_t rbCarry = rb & 0x01000100u;
    uint32_t gCarry = g & 0x00010000u;
    rb = (rb | (rbCarry - (rbCarry >> 8))) & 0xFF00FFu;
    g = (g | (gCarry - (gCarry >> 8))) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

// One pixel of a draw in the given blend mode; `strength` is the mode's 0..255 parameter.
template <int kMode>
inline void Put(uint32_t& dst, uint32_t src, uint32_t strength) {
    uint32_t a = src >> 24;
    if (kMode == kBlendAdd) {
        a = Div255(a * strength);
        if (a != 0) dst = AddSaturate(dst, src, a);
        return;
    }
    if (kMode == kBlendAlpha) a = Div255(a * strength);
    if (a == 255) {
        dst = src | 0xFF000000u;
    } else if (a != 0) {
        dst = Over(dst, src, a);
    }
}

#if defined(__SSE2__)
// Four pixels at once, channel by channel in 16-bit lanes; the same sums as Put, so the
// result does not depend on which path drew a pixel.
template <int kMode>
inline void Put4(uint32_t* dst, const uint32_t* src, uint32_t strength) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i a = _mm_srli_epi32(s, 24);
    if (kMode == kBlendNone) {
        __m128i sa = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
            return;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) return;
    } else {
        // a * strength / 255, rounded (Div255).
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(a, _mm_set1_epi32(static_cast<int>(strength))), _mm_set1_epi32(128));
        a = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
    }
    __m128i a256 = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
    a256 = _mm_or_si128(a256, _mm_slli_epi32(a256, 16));
    __m128i aLo = _mm_unpacklo_epi32(a256, a256), aHi = _mm_unpackhi_epi32(a256, a256);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
    __m128i out;
    if (kMode == kBlendAdd) {
        __m128i addLo = _mm_srli_epi16(_mm_mullo_epi16(sLo, aLo), 8);
        __m128i addHi = _mm_srli_epi16(_mm_mullo_epi16(sHi, aHi), 8);
        out = _mm_adds_epu8(d, _mm_packus_epi16(addLo, addHi));
    } else {
        const __m128i full = _mm_set1_epi16(256);
        __m128i dLo = _mm_unpacklo_epi8(d, zero), dHi = _mm_unpackhi_epi8(d, zero);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(sLo, aLo), _mm_mullo_epi16(dLo, _mm_sub_epi16(full, aLo)));
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(sHi, aHi), _mm_mullo_epi16(dHi, _mm_sub_epi16(full, aHi)));
        out = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(out, alphaMask));
}
#endif

#if defined(__SSE2__) && defined(__GNUC__)
#define KIRITOU_WIDE_ROWS 1
// Eight pixels at once on processors that have the wider registers: the same sums as Put4,
// lane by lane, so the result does not depend on the processor.
template <int kMode>
__attribute__((target("avx2"))) inline void Put8(uint32_t* dst, const uint32_t* src, uint32_t strength) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    __m256i a = _mm256_srli_epi32(s, 24);
    if (kMode == kBlendNone) {
        __m256i sa = _mm256_and_si256(s, alphaMask);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), s);
            return;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) return;
    } else {
        __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_set1_epi32(static_cast<int>(strength))),
                                     _mm256_set1_epi32(128));
        a = _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) return;
    }
    __m256i a256 = _mm256_add_epi16(a, _mm256_srli_epi16(a, 7));
    a256 = _mm256_or_si256(a256, _mm256_slli_epi32(a256, 16));
    __m256i aLo = _mm256_unpacklo_epi32(a256, a256), aHi = _mm256_unpackhi_epi32(a256, a256);
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
    __m256i out;
    if (kMode == kBlendAdd) {
        __m256i addLo = _mm256_srli_epi16(_mm256_mullo_epi16(sLo, aLo), 8);
        __m256i addHi = _mm256_srli_epi16(_mm256_mullo_epi16(sHi, aHi), 8);
        out = _mm256_adds_epu8(d, _mm256_packus_epi16(addLo, addHi));
    } else {
        const __m256i full = _mm256_set1_epi16(256);
        __m256i dLo = _mm256_unpacklo_epi8(d, zero), dHi = _mm256_unpackhi_epi8(d, zero);
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(sLo, aLo),
                                      _mm256_mullo_epi16(dLo, _mm256_sub_epi16(full, aLo)));
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(sHi, aHi),
                                      _mm256_mullo_epi16(dHi, _mm256_sub_epi16(full, aHi)));
        out = _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_or_si256(out, alphaMask));
}

template <int kMode>
__attribute__((target("avx2"))) void PutRowWide(uint32_t* dst, const uint32_t* src, int count, uint32_t strength) {
    int i = 0;
    for (; i + 8 <= count; i += 8) Put8<kMode>(dst + i, src + i, strength);
    for (; i + 4 <= count; i += 4) Put4<kMode>(dst + i, src + i, strength);
    for (; i < count; ++i) Put<kMode>(dst[i], src[i], strength);
}

const bool haveWideRows = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

template <int kMode>
inline void PutRow(uint32_t* dst, const uint32_t* src, int count, uint32_t strength) {
    int i = 0;
#if defined(KIRITOU_WIDE_ROWS)
    if (haveWideRows && count >= 8) {
        PutRowWide<kMode>(dst, src, count, strength);
        return;
    }
#endif
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) Put4<kMode>(dst + i, src + i, strength);
#endif
    for (; i < count; ++i) Put<kMode>(dst[i], src[i], strength);
}

template <int kMode>
void SpriteRows(const Sprite& s, uint32_t* base, ptrdiff_t pitch, int x0, int y0, int cx1, int cy1, int cx2,
                int cy2, uint32_t strength) {
    int rowFirst = std::max(0, cy1 - y0), rowLast = std::min(s.height, cy2 - y0);
    for (int sy = rowFirst; sy < rowLast; ++sy) {
        int begin = std::max<int>(s.spanBegin[sy], cx1 - x0);
        int end = std::min<int>(s.spanEnd[sy], cx2 - x0);
        if (begin >= end) continue;
        const uint32_t* src = s.Span(sy) + (begin - s.spanBegin[sy]);
        uint32_t* dst = base + (y0 + sy) * pitch + x0;
        PutRow<kMode>(dst + begin, src, end - begin, strength);
    }
}

}  // namespace

bool Canvas::Create(int w, int h) {
    Destroy();
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return false;
    width = w;
    height = h;
    SetClip(0, 0, w, h);
    SetBlend(kBlendNone, 0);
    bilinear = false;
    Clear();
    return true;
}

void Canvas::Destroy() {
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    width = height = 0;
}

uint32_t* Canvas::Row(int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
}

uint32_t Canvas::PixelAt(int x, int y) const {
    if (!surface || x < 0 || y < 0 || x >= width || y >= height) return 0;
    return Row(y)[x] & 0xFFFFFFu;
}

void Canvas::Clear() {
    if (!surface) return;
    for (int y = 0; y < height; ++y) std::fill_n(Row(y), width, 0xFF000000u);
}

void Canvas::SetClip(int x1, int y1, int x2, int y2) {
    clipX1 = std::clamp(std::min(x1, x2), 0, width);
    clipX2 = std::clamp(std::max(x1, x2), 0, width);
    clipY1 = std::clamp(std::min(y1, y2), 0, height);
    clipY2 = std::clamp(std::max(y1, y2), 0, height);
}

void Canvas::SetBlend(int newMode, int parameter) {
    mode = (newMode == kBlendAlpha || newMode == kBlendAdd) ? newMode : kBlendNone;
    strength = mode == kBlendNone ? 255 : std::clamp(parameter, 0, 255);
}

void Canvas::DrawSprite(const Sprite& sprite, int x, int y) {
    if (!surface || sprite.pixels.empty() || strength == 0) return;
    int x0 = x + sprite.offsetX, y0 = y + sprite.offsetY;
    if (x0 >= clipX2 || y0 >= clipY2 || x0 + sprite.width <= clipX1 || y0 + sprite.height <= clipY1) return;
    uint32_t* base = Row(0);
    ptrdiff_t pitch = surface->pitch / 4;
    switch (mode) {
    case kBlendAdd:
        SpriteRows<kBlendAdd>(sprite, base, pitch, x0, y0, clipX1, clipY1, clipX2, clipY2, strength);
        break;
    case kBlendAlpha:
        SpriteRows<kBlendAlpha>(sprite, base, pitch, x0, y0, clipX1, clipY1, clipX2, clipY2, strength);
        break;
    default:
        SpriteRows<kBlendNone>(sprite, base, pitch, x0, y0, clipX1, clipY1, clipX2, clipY2, strength);
    }
}

// Pixel centres (x + 0.5, y + 0.5) inside the polygon, each row half-open on the right, so
// two polygons sharing an edge (the halves of a stretched quadrilateral) neither overlap nor
// leave a gap.
template <typename SpanFn>
void Canvas::ForEachPolygonSpan(const Point* corners, int count, SpanFn&& spanFn) {
    if (!surface || count < 3) return;
    double top = corners[0].y, bottom = corners[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    if (!(bottom > top)) return;
    int rowFirst = std::max(clipY1, static_cast<int>(std::ceil(top - 0.5)));
    int rowEnd = std::min(clipY2, static_cast<int>(std::ceil(bottom - 0.5)));
    for (int y = rowFirst; y < rowEnd; ++y) {
        double yc = y + 0.5;
        double left = 1e300, right = -1e300;
        for (int i = 0; i < count; ++i) {
            Point p = corners[i], q = corners[(i + 1) % count];
            if (p.y > q.y || (p.y == q.y && p.x > q.x)) std::swap(p, q);  // same sums for a shared edge
            if (yc < p.y || yc >= q.y) continue;
            double x = p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left > right) continue;
        int xFirst = std::max(clipX1, static_cast<int>(std::ceil(left - 0.5)));
        int xEnd = std::min(clipX2, static_cast<int>(std::ceil(right - 0.5)));
        if (xFirst < xEnd) spanFn(Row(y), xFirst, xEnd, y);
    }
}

namespace {

// One row of a mapped picture: positions step in 1/65536 pixels along the row.
template <int kMode, bool kBilinear>
void MapSpan(uint32_t* row, int xFirst, int xEnd, double yc, const Picture& picture, const Affine& m, uint32_t opaque,
             uint32_t strength) {
    double X = xFirst + 0.5;
    double half = kBilinear ? 0.5 : 0.0;
    int32_t u = ToFixed(m.a * X + m.b * yc + m.c - half), v = ToFixed(m.d * X + m.e * yc + m.f - half);
    int32_t du = ToFixed(m.a), dv = ToFixed(m.d);
    for (int x = xFirst; x < xEnd; ++x, u += du, v += dv) {
        uint32_t src;
        if (kBilinear) {
            src = SampleBilinearFixed(picture, u, v);
        } else {
            int px = std::clamp(u >> 16, 0, picture.width - 1), py = std::clamp(v >> 16, 0, picture.height - 1);
            src = picture.At(px, py);
        }
        Put<kMode>(row[x], src | opaque, strength);
    }
}

template <int kMode>
void MapSpanIn(bool bilinear, uint32_t* row, int xFirst, int xEnd, double yc, const Picture& picture,
               const Affine& m, uint32_t opaque, uint32_t strength) {
    if (bilinear) {
        MapSpan<kMode, true>(row, xFirst, xEnd, yc, picture, m, opaque, strength);
    } else {
        MapSpan<kMode, false>(row, xFirst, xEnd, yc, picture, m, opaque, strength);
    }
}

}  // namespace

void Canvas::MapPolygon(const Point* corners, int count, const Picture& picture, const Affine& m,
                        bool transparent) {
    if (picture.width <= 0 || picture.height <= 0 || strength == 0) return;
    uint32_t opaque = transparent ? 0u : 0xFF000000u;
    uint32_t k = static_cast<uint32_t>(strength);
    ForEachPolygonSpan(corners, count, [&](uint32_t* row, int xFirst, int xEnd, int y) {
        double yc = y + 0.5;
        if (mode == kBlendAdd) {
            MapSpanIn<kBlendAdd>(bilinear, row, xFirst, xEnd, yc, picture, m, opaque, k);
        } else if (mode == kBlendAlpha) {
            MapSpanIn<kBlendAlpha>(bilinear, row, xFirst, xEnd, yc, picture, m, opaque, k);
        } else {
            MapSpanIn<kBlendNone>(bilinear, row, xFirst, xEnd, yc, picture, m, opaque, k);
        }
    });
}

void Canvas::FillPolygon(const Point* corners, int count, uint32_t rgb) {
    if (strength == 0) return;
    uint32_t src = 0xFF000000u | (rgb & 0xFFFFFFu);
    uint32_t k = static_cast<uint32_t>(strength);
    ForEachPolygonSpan(corners, count, [&](uint32_t* row, int xFirst, int xEnd, int) {
        for (int x = xFirst; x < xEnd; ++x) {
            if (mode == kBlendAdd) {
                Put<kBlendAdd>(row[x], src, k);
            } else if (mode == kBlendAlpha) {
                Put<kBlendAlpha>(row[x], src, k);
            } else {
                row[x] = src;
            }
        }
    });
}

void Canvas::FillRect(int x1, int y1, int x2, int y2, uint32_t rgb) {
    Point corners[4] = {{double(x1), double(y1)}, {double(x2), double(y1)}, {double(x2), double(y2)},
                        {double(x1), double(y2)}};
    FillPolygon(corners, 4, rgb);
}

void Canvas::Line(int x1, int y1, int x2, int y2, uint32_t rgb) {
    if (!surface || strength == 0) return;
    uint32_t src = 0xFF000000u | (rgb & 0xFFFFFFu);
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        if (x >= clipX1 && x < clipX2 && y >= clipY1 && y < clipY2) {
            uint32_t& dst = Row(y)[x];
            if (mode == kBlendAdd) {
                Put<kBlendAdd>(dst, src, strength);
            } else {
                Put<kBlendAlpha>(dst, src, strength);
            }
        }
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}
