#include "Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>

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
__attribute__((target("avx2"))) inline void Put8(uint32_t* dst, __m256i s, uint32_t strength) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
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
__attribute__((target("avx2"))) inline void PutRowWide(uint32_t* dst, const uint32_t* src, int count,
                                                       uint32_t strength) {
    int i = 0;
    for (; i + 8 <= count; i += 8)
        Put8<kMode>(dst + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), strength);
    for (; i + 4 <= count; i += 4) Put4<kMode>(dst + i, src + i, strength);
    for (; i < count; ++i) Put<kMode>(dst[i], src[i], strength);
}

bool haveWideRows = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

template <int kMode>
inline void PutRowNarrow(uint32_t* dst, const uint32_t* src, int count, uint32_t strength) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) Put4<kMode>(dst + i, src + i, strength);
#endif
    for (; i < count; ++i) Put<kMode>(dst[i], src[i], strength);
}

// The rows [cy1, cy2) of a sprite whose cropped corner is at (x0, y0), clipped to the columns
// [cx1, cx2). Everything comes from the sprite's block (see Sprite), so a blit reads the
// sprite's memory from its start onward and nothing else of it.
struct SpriteBlit {
    const uint32_t* block;
    int height;
    uint32_t* base;
    ptrdiff_t pitch;
    int x0, y0, cx1, cy1, cx2, cy2;
    uint32_t strength;
};

template <int kMode>
void SpriteRowsNarrow(const SpriteBlit& b) {
    int rowFirst = std::max(0, b.cy1 - b.y0), rowLast = std::min(b.height, b.cy2 - b.y0);
    const uint32_t* pixels = b.block + 2 * b.height;
    for (int sy = rowFirst; sy < rowLast; ++sy) {
        int spanBegin = static_cast<int>(b.block[2 * sy] & 0xFFFFu), spanEnd = static_cast<int>(b.block[2 * sy] >> 16);
        int begin = std::max(spanBegin, b.cx1 - b.x0), end = std::min(spanEnd, b.cx2 - b.x0);
        if (begin >= end) continue;
        uint32_t* dst = b.base + (b.y0 + sy) * b.pitch + b.x0;
        PutRowNarrow<kMode>(dst + begin, pixels + b.block[2 * sy + 1] + (begin - spanBegin), end - begin, b.strength);
    }
}

#if defined(KIRITOU_WIDE_ROWS)
template <int kMode>
__attribute__((target("avx2"))) void SpriteRowsWide(const SpriteBlit& b) {
    int rowFirst = std::max(0, b.cy1 - b.y0), rowLast = std::min(b.height, b.cy2 - b.y0);
    const uint32_t* pixels = b.block + 2 * b.height;
    for (int sy = rowFirst; sy < rowLast; ++sy) {
        int spanBegin = static_cast<int>(b.block[2 * sy] & 0xFFFFu), spanEnd = static_cast<int>(b.block[2 * sy] >> 16);
        int begin = std::max(spanBegin, b.cx1 - b.x0), end = std::min(spanEnd, b.cx2 - b.x0);
        if (begin >= end) continue;
        uint32_t* dst = b.base + (b.y0 + sy) * b.pitch + b.x0;
        PutRowWide<kMode>(dst + begin, pixels + b.block[2 * sy + 1] + (begin - spanBegin), end - begin, b.strength);
    }
}
#endif

template <int kMode>
void SpriteRows(const SpriteBlit& b) {
#if defined(KIRITOU_WIDE_ROWS)
    if (haveWideRows) return SpriteRowsWide<kMode>(b);
#endif
    SpriteRowsNarrow<kMode>(b);
}

// Pixel centres (x + 0.5, y + 0.5) inside the polygon, each row half-open on the right, so
// two polygons sharing an edge (the halves of a stretched quadrilateral) neither overlap nor
// leave a gap. Calls spanFn(row number, first x, end x) for the rows [rowLimit1, rowLimit2)
// and the columns [clipX1, clipX2); each row is worked out on its own, so a band of rows
// gets exactly the spans the whole polygon would.
struct PolygonRows {
    int first = 0, end = 0;
};

PolygonRows RowsOf(const Point* corners, int count) {
    double top = corners[0].y, bottom = corners[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min(top, corners[i].y);
        bottom = std::max(bottom, corners[i].y);
    }
    if (!(bottom > top)) return {};
    // Far beyond any screen: keeps the conversions to int defined.
    top = std::clamp(top, -1e6, 1e6), bottom = std::clamp(bottom, -1e6, 1e6);
    return {static_cast<int>(std::ceil(top - 0.5)), static_cast<int>(std::ceil(bottom - 0.5))};
}

// A polygon's edges, each from its upper end down, worked out once for all rows; an edge no
// row centre can cross (a level one) is left out.
class PolygonEdges {
public:
    PolygonEdges(const Point* corners, int count) {
        assert(count <= 4);
        rows = count < 3 ? PolygonRows{} : RowsOf(corners, count);
        for (int i = 0; i < count && count >= 3; ++i) {
            Point p = corners[i], q = corners[(i + 1) % count];
            if (p.y > q.y || (p.y == q.y && p.x > q.x)) std::swap(p, q);  // same sums for a shared edge
            if (!(q.y > p.y)) continue;
            edges[edgeCount++] = Edge{p, q.x - p.x, q.y - p.y, q.y};
        }
    }
    // The rows [first, end) within [limit1, limit2) that the polygon may cover.
    PolygonRows Rows(int limit1, int limit2) const {
        return {std::max(limit1, rows.first), std::min(limit2, rows.end)};
    }
    // The columns [first, end) of row y within [clipX1, clipX2); false for none.
    bool Span(int y, int clipX1, int clipX2, int& first, int& end) const {
        double yc = y + 0.5;
        double left = 1e300, right = -1e300;
        for (int i = 0; i < edgeCount; ++i) {
            const Edge& e = edges[i];
            if (yc < e.p.y || yc >= e.bottom) continue;
            double x = e.p.x + (yc - e.p.y) * e.dx / e.dy;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left > right) return false;
        left = std::clamp(left, -1e6, 1e6), right = std::clamp(right, -1e6, 1e6);
        first = std::max(clipX1, static_cast<int>(std::ceil(left - 0.5)));
        end = std::min(clipX2, static_cast<int>(std::ceil(right - 0.5)));
        return first < end;
    }

private:
    struct Edge {
        Point p;
        double dx = 0.0, dy = 0.0, bottom = 0.0;
    } edges[4];
    int edgeCount = 0;
    PolygonRows rows;
};

template <typename SpanFn>
void ForEachPolygonSpan(const Point* corners, int count, int rowLimit1, int rowLimit2, int clipX1, int clipX2,
                        SpanFn&& spanFn) {
    if (count < 3) return;
    const PolygonEdges edges(corners, count);
    const PolygonRows rows = edges.Rows(rowLimit1, rowLimit2);
    for (int y = rows.first; y < rows.end; ++y) {
        int xFirst = 0, xEnd = 0;
        if (edges.Span(y, clipX1, clipX2, xFirst, xEnd)) spanFn(y, xFirst, xEnd);
    }
}

// Not a blend mode of the game: the sampled pixel is stored as it is, alpha included.
constexpr int kCopy = 3;

inline int32_t Step(int32_t position, int32_t step, int count) {
    return static_cast<int32_t>(static_cast<uint32_t>(position) +
                                static_cast<uint32_t>(count) * static_cast<uint32_t>(step));
}

// Where each pixel of a row of a mapped picture reads it, in 1/65536 pixels: worked out at the
// span's first pixel and stepped along, so that a pixel reads the same place however much of
// its span is drawn.
struct SpanWalk {
    int32_t u = 0, v = 0, du = 0, dv = 0;
    SpanWalk(int xOrigin, int xFirst, double yc, const Affine& m, double half) {
        double X = xOrigin + 0.5;
        du = ToFixed(m.a), dv = ToFixed(m.d);
        u = Step(ToFixed(m.a * X + m.b * yc + m.c - half), du, xFirst - xOrigin);
        v = Step(ToFixed(m.d * X + m.e * yc + m.f - half), dv, xFirst - xOrigin);
    }
    void Next() { u = Step(u, du, 1), v = Step(v, dv, 1); }
};

struct OutlineDirections {
    double cosine[Picture::kOutlineSides] = {};
    double sine[Picture::kOutlineSides] = {};
    OutlineDirections() {
        for (int k = 0; k < Picture::kOutlineSides; ++k)
            cosine[k] = Picture::OutlineCos(k), sine[k] = Picture::OutlineSin(k);
    }
};
const OutlineDirections outlineDirections;

// Narrows the span [first, end) of a row to the pixels that may read a visible pixel of the
// picture. A pixel left out reads nothing within a pixel of the outline around the visible
// pixels (its own pixel, or the four a mix takes, lie within 0.71 of where it reads; the steps
// of 1/65536 stray less than an eighth of a pixel over 4096 pixels), so it reads only
// transparent pixels and drawing it would change nothing. What depends only on the mapping is
// worked out once a draw: a row then costs multiplications, not divisions.
class VisibleColumns {
public:
    VisibleColumns(const Picture& picture, const Affine& m) : m(m) {
        for (int k = 0; k < Picture::kOutlineSides; ++k) {
            const double c = outlineDirections.cosine[k], s = outlineDirections.sine[k];
            const double reach = c * m.a + s * m.d;  // per pixel along a row
            const Side side{c, s, picture.outline[k] + kMargin, reach != 0.0 ? 1.0 / reach : 0.0};
            if (reach > 0.0) {
                ahead[aheadCount++] = side;
            } else if (reach < 0.0) {
                behind[behindCount++] = side;
            } else {
                level[levelCount++] = side;
            }
        }
    }
    // A short span costs less to draw than to narrow.
    static bool Worth(const Picture& picture, int first, int end) {
        constexpr int kShortest = 64;
        return picture.hasOutline && end - first >= kShortest && end - first <= 4096;
    }
    // False when no pixel of the span may.
    bool Narrow(double yc, int& first, int& end) const {
        const double X = first + 0.5;
        const double u = m.a * X + m.b * yc + m.c, v = m.d * X + m.e * yc + m.f;
        const double uEnd = u + m.a * (end - first), vEnd = v + m.d * (end - first);
        constexpr double kFar = 16384.0;  // the steps stay far from overflowing
        if (!(std::abs(u) < kFar && std::abs(v) < kFar && std::abs(uEnd) < kFar && std::abs(vEnd) < kFar)) return true;
        double low = 0.0, high = end - first;  // pixels from `first`
        for (int i = 0; i < levelCount; ++i)
            if (level[i].Room(u, v) < 0.0) return false;
        for (int i = 0; i < aheadCount; ++i) high = std::min(high, ahead[i].Room(u, v) * ahead[i].perReach);
        for (int i = 0; i < behindCount; ++i) low = std::max(low, behind[i].Room(u, v) * behind[i].perReach);
        if (!(low <= high)) return false;
        const int newFirst = first + static_cast<int>(std::floor(low));
        const int newEnd = std::min(end, first + static_cast<int>(std::ceil(high)) + 1);
        if (newFirst >= newEnd) return false;
        first = newFirst, end = newEnd;
        return true;
    }

private:
    static constexpr double kMargin = 2.0;
    // A side of the outline: the room a position has before crossing it, and 1 / the room a
    // step along a row uses up.
    struct Side {
        double c = 0.0, s = 0.0, limit = 0.0, perReach = 0.0;
        double Room(double u, double v) const { return limit - (c * u + s * v); }
    };
    const Affine& m;
    Side ahead[Picture::kOutlineSides], behind[Picture::kOutlineSides], level[Picture::kOutlineSides];
    int aheadCount = 0, behindCount = 0, levelCount = 0;
};

// One row of a mapped picture, a pixel at a time: the plain way, which the others match.
template <int kMode, bool kBilinear>
void MapSpan(uint32_t* row, int xFirst, int xEnd, SpanWalk w, const Picture& picture, uint32_t opaque,
             uint32_t strength) {
    for (int x = xFirst; x < xEnd; ++x, w.Next()) {
        uint32_t src;
        if (kBilinear) {
            src = SampleBilinearFixed(picture, w.u, w.v);
        } else {
            int px = std::clamp(w.u >> 16, 0, picture.width - 1), py = std::clamp(w.v >> 16, 0, picture.height - 1);
            src = picture.At(px, py);
        }
        if (kMode == kCopy) {
            row[x] = src | opaque;
        } else {
            Put<kMode>(row[x], src | opaque, strength);
        }
    }
}

#if defined(KIRITOU_WIDE_ROWS)
template <int kMode>
__attribute__((target("avx2"))) inline void Store8(uint32_t* dst, __m256i s, uint32_t strength) {
    if (kMode == kCopy) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), s);
    } else {
        Put8<kMode>(dst, s, strength);
    }
}

// Whether every one of `count` pixels from the walk's position reads inside the picture, its
// steps never wrapping: then no position needs clamping, and a picture pixel's row and column
// fit in 16 bits each.
inline bool WalkStaysInside(const SpanWalk& w, int count, const Picture& picture) {
    constexpr int kLargest = 32767;
    if (count <= 0 || picture.width > kLargest || picture.height > kLargest) return false;
    const int64_t uLimit = int64_t{picture.width} << 16, vLimit = int64_t{picture.height} << 16;
    const int64_t uLast = w.u + int64_t{w.du} * (count - 1), vLast = w.v + int64_t{w.dv} * (count - 1);
    return w.u >= 0 && w.u < uLimit && uLast >= 0 && uLast < uLimit && w.v >= 0 && w.v < vLimit && vLast >= 0 &&
           vLast < vLimit;
}

template <int kMode>
__attribute__((target("avx2"))) void MapSpanNearestWide(uint32_t* row, int xFirst, int xEnd, SpanWalk w,
                                                        const Picture& picture, uint32_t opaque, uint32_t strength) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(w.du)),
                  stepV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(w.dv));
    const __m256i opaqueBits = _mm256_set1_epi32(static_cast<int>(opaque));
    const int* base = reinterpret_cast<const int*>(picture.pixels.data());
    int x = xFirst;
    if (WalkStaysInside(w, xEnd - xFirst, picture)) {
        // Column and row side by side in 16-bit halves, so that one multiply-add gives the
        // index: column * 1 + row * width.
        const __m256i rowAndColumn = _mm256_set1_epi32(1 | (picture.width << 16));
        const __m256i eightU = _mm256_set1_epi32(Step(0, w.du, 8)), eightV = _mm256_set1_epi32(Step(0, w.dv, 8));
        __m256i u = _mm256_add_epi32(_mm256_set1_epi32(w.u), stepU),
                v = _mm256_add_epi32(_mm256_set1_epi32(w.v), stepV);
        for (; x + 8 <= xEnd; x += 8) {
            const __m256i packed = _mm256_blend_epi16(_mm256_srli_epi32(u, 16), v, 0xAA);
            alignas(32) int32_t at[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_madd_epi16(packed, rowAndColumn));
            __m256i s = _mm256_setr_epi32(base[at[0]], base[at[1]], base[at[2]], base[at[3]], base[at[4]], base[at[5]],
                                          base[at[6]], base[at[7]]);
            Store8<kMode>(row + x, _mm256_or_si256(s, opaqueBits), strength);
            u = _mm256_add_epi32(u, eightU), v = _mm256_add_epi32(v, eightV);
        }
        w.u = Step(w.u, w.du, x - xFirst), w.v = Step(w.v, w.dv, x - xFirst);
        return MapSpan<kMode, false>(row, x, xEnd, w, picture, opaque, strength);
    }
    const __m256i zero = _mm256_setzero_si256(), lastX = _mm256_set1_epi32(picture.width - 1),
                  lastY = _mm256_set1_epi32(picture.height - 1), width = _mm256_set1_epi32(picture.width);
    for (; x + 8 <= xEnd; x += 8) {
        __m256i px = _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(w.u), stepU), 16);
        __m256i py = _mm256_srai_epi32(_mm256_add_epi32(_mm256_set1_epi32(w.v), stepV), 16);
        px = _mm256_min_epi32(_mm256_max_epi32(px, zero), lastX);
        py = _mm256_min_epi32(_mm256_max_epi32(py, zero), lastY);
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_add_epi32(_mm256_mullo_epi32(py, width), px));
        __m256i s = _mm256_setr_epi32(base[at[0]], base[at[1]], base[at[2]], base[at[3]], base[at[4]], base[at[5]],
                                      base[at[6]], base[at[7]]);
        Store8<kMode>(row + x, _mm256_or_si256(s, opaqueBits), strength);
        w.u = Step(w.u, w.du, 8), w.v = Step(w.v, w.dv, 8);
    }
    MapSpan<kMode, false>(row, x, xEnd, w, picture, opaque, strength);
}

__attribute__((target("avx2"))) inline __m256i Channel8(__m256i sum, __m256 inverse) {
    return _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(sum), inverse));
}

// The four neighbours (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1) of eight picture pixels,
// given by their index. The two neighbours side by side come in one load: on many processors
// sixteen plain loads beat four gathers.
__attribute__((target("avx2"))) inline void LoadNeighbours(const Picture& picture, __m256i index, __m256i p[4]) {
    alignas(32) int32_t at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
    const uint32_t* top = picture.pixels.data();
    const uint32_t* bottom = top + picture.width;
    auto pairs = [](const uint32_t* rowPixels, int32_t i, int32_t j) {
        __m128d both = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowPixels + i)));
        return _mm_castpd_si128(_mm_loadh_pd(both, reinterpret_cast<const double*>(rowPixels + j)));
    };
    for (int r = 0; r < 2; ++r) {
        const uint32_t* pixels = r == 0 ? top : bottom;
        // Pixels 0, 1, 4, 5 and 2, 3, 6, 7: the shuffles below put them back in order.
        __m256 a = _mm256_castsi256_ps(_mm256_set_m128i(pairs(pixels, at[4], at[5]), pairs(pixels, at[0], at[1])));
        __m256 b = _mm256_castsi256_ps(_mm256_set_m128i(pairs(pixels, at[6], at[7]), pairs(pixels, at[2], at[3])));
        p[2 * r] = _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88));
        p[2 * r + 1] = _mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD));
    }
}

// LoadNeighbours for lanes of which some read beyond the picture's edges: each neighbour's
// column and row are clamped to the picture on their own, as SampleBilinearFixed clamps them.
__attribute__((target("avx2"))) inline __m256i ClampLanes(__m256i v, int last) {
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(last));
}

__attribute__((target("avx2"))) inline void LoadNeighboursClamped(const Picture& picture, __m256i x0, __m256i y0,
                                                                  __m256i p[4]) {
    const __m256i one = _mm256_set1_epi32(1), width = _mm256_set1_epi32(picture.width);
    const int lastX = picture.width - 1, lastY = picture.height - 1;
    const __m256i left = ClampLanes(x0, lastX), right = ClampLanes(_mm256_add_epi32(x0, one), lastX);
    const __m256i top = _mm256_mullo_epi32(ClampLanes(y0, lastY), width),
                  bottom = _mm256_mullo_epi32(ClampLanes(_mm256_add_epi32(y0, one), lastY), width);
    const int* base = reinterpret_cast<const int*>(picture.pixels.data());
    const __m256i index[4] = {_mm256_add_epi32(top, left), _mm256_add_epi32(top, right), _mm256_add_epi32(bottom, left),
                              _mm256_add_epi32(bottom, right)};
    for (int i = 0; i < 4; ++i) {
        alignas(32) int32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), index[i]);
        p[i] = _mm256_setr_epi32(base[at[0]], base[at[1]], base[at[2]], base[at[3]], base[at[4]], base[at[5]],
                                 base[at[6]], base[at[7]]);
    }
}

template <bool kOpaque>
__attribute__((target("avx2"))) inline __m256i MixNeighbours8(const __m256i p[4], __m256i fu, __m256i fv);
template <bool kOpaque>
__attribute__((target("avx2"))) inline __m256i MixWeighted8(const __m256i p[4], __m256i wx, __m256i wy);

// Eight samples at once, lane by lane the sums of SampleBilinearFixed (the same clamping at
// the edges, the same three cases, the same integer and single-precision steps), so the pixels
// do not depend on the processor. A picture without transparent pixels (kOpaque) always takes
// the plain weighted mean.
template <bool kOpaque>
__attribute__((target("avx2"))) inline __m256i SampleBilinear8(const Picture& picture, __m256i fu, __m256i fv) {
    const __m256i x0 = _mm256_srai_epi32(fu, 16), y0 = _mm256_srai_epi32(fv, 16);
    const __m256i minusOne = _mm256_set1_epi32(-1);
    __m256i in = _mm256_and_si256(_mm256_cmpgt_epi32(x0, minusOne), _mm256_cmpgt_epi32(y0, minusOne));
    in = _mm256_and_si256(in, _mm256_cmpgt_epi32(_mm256_set1_epi32(picture.width - 1), x0));
    in = _mm256_and_si256(in, _mm256_cmpgt_epi32(_mm256_set1_epi32(picture.height - 1), y0));
    __m256i p[4];
    if (_mm256_movemask_epi8(in) == -1) {
        LoadNeighbours(picture, _mm256_add_epi32(_mm256_mullo_epi32(y0, _mm256_set1_epi32(picture.width)), x0), p);
    } else {
        LoadNeighboursClamped(picture, x0, y0, p);
    }
    return MixNeighbours8<kOpaque>(p, fu, fv);
}

// The lanes' pixels `index` (0..15) of the sixteen in `low` and `high`.
__attribute__((target("avx2"))) inline __m256i PickOf16(__m256i low, __m256i high, __m256i index) {
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, index), _mm256_permutevar8x32_epi32(high, index),
                              _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7)));
}

__attribute__((target("avx2"))) inline __m256i LoadEight(const uint32_t* pixels) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
}

// The four neighbours of eight lanes that read a picture row and the one below it (`width`
// pixels further) within sixteen columns from `at`: `index` is each lane's left column from
// there, `span` the largest index. Within eight columns, one load holds every left neighbour
// and the load one column on every right one. The lower row's sixteen pixels from `at` must
// exist.
__attribute__((target("avx2"))) inline void PickNeighbours(const uint32_t* at, int width, int span, __m256i index,
                                                           __m256i p[4]) {
    const uint32_t* below = at + width;
    if (span < 8) [[likely]] {
        p[0] = _mm256_permutevar8x32_epi32(LoadEight(at), index);
        p[1] = _mm256_permutevar8x32_epi32(LoadEight(at + 1), index);
        p[2] = _mm256_permutevar8x32_epi32(LoadEight(below), index);
        p[3] = _mm256_permutevar8x32_epi32(LoadEight(below + 1), index);
        return;
    }
    const __m256i next = _mm256_add_epi32(index, _mm256_set1_epi32(1));
    const __m256i topLow = LoadEight(at), topHigh = LoadEight(at + 8), bottomLow = LoadEight(below),
                  bottomHigh = LoadEight(below + 8);
    p[0] = PickOf16(topLow, topHigh, index), p[1] = PickOf16(topLow, topHigh, next);
    p[2] = PickOf16(bottomLow, bottomHigh, index), p[3] = PickOf16(bottomLow, bottomHigh, next);
}

// SampleBilinear8 where all eight lanes read the same two picture rows within sixteen columns,
// as a picture scaled without turning, or turned a little, is read: the neighbours come from
// four plain loads of eight. False (and nothing sampled) for a group that does not.
// `u7`, `v7`: the last lane's position.
template <bool kOpaque>
__attribute__((target("avx2"))) inline bool SampleBilinearRowPair8(const Picture& picture, __m256i fu, __m256i fv,
                                                                   int32_t u0, int32_t v0, int32_t u7, int32_t v7,
                                                                   __m256i& out) {
    const int y = v0 >> 16;
    if (y != (v7 >> 16) || y < 0 || y + 1 >= picture.height) return false;
    const int first = std::min(u0, u7) >> 16, last = std::max(u0, u7) >> 16;
    if (first < 0 || last + 1 >= picture.width || last - first > 14) return false;
    const size_t at = static_cast<size_t>(y) * picture.width + first;
    if (at + picture.width + 16 > picture.pixels.size()) return false;
    __m256i p[4];
    PickNeighbours(picture.pixels.data() + at, picture.width, last - first,
                   _mm256_sub_epi32(_mm256_srai_epi32(fu, 16), _mm256_set1_epi32(first)), p);
    out = MixNeighbours8<kOpaque>(p, fu, fv);
    return true;
}

// A position's weight, 0..255, in both 16-bit halves of each lane.
__attribute__((target("avx2"))) inline __m256i WeightPair8(__m256i position) {
    constexpr char kNone = -128;  // a zero byte
    const __m256i secondByte = _mm256_setr_epi8(1, kNone, 1, kNone, 5, kNone, 5, kNone, 9, kNone, 9, kNone, 13, kNone,
                                                13, kNone, 1, kNone, 1, kNone, 5, kNone, 5, kNone, 9, kNone, 9, kNone,
                                                13, kNone, 13, kNone);
    return _mm256_shuffle_epi8(position, secondByte);
}

// The mix of SampleBilinear8 once the neighbours are loaded.
template <bool kOpaque>
__attribute__((target("avx2"))) inline __m256i MixNeighbours8(const __m256i p[4], __m256i fu, __m256i fv) {
    return MixWeighted8<kOpaque>(p, WeightPair8(fu), WeightPair8(fv));
}

// The same, given the weights WeightPair8 makes.
template <bool kOpaque>
__attribute__((target("avx2"))) inline __m256i MixWeighted8(const __m256i p[4], __m256i wx, __m256i wy) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i alpha0 = _mm256_and_si256(p[0], alphaMask);
    const __m256i alphaZero = _mm256_cmpeq_epi32(alpha0, zero);
    if (!kOpaque) {
        // Four equal neighbours: the pixel itself, or nothing where it is transparent.
        __m256i equal = _mm256_and_si256(
            _mm256_cmpeq_epi32(p[1], p[0]),
            _mm256_and_si256(_mm256_cmpeq_epi32(p[2], p[0]), _mm256_cmpeq_epi32(p[3], p[0])));
        if (_mm256_movemask_epi8(equal) == -1) return _mm256_andnot_si256(alphaZero, p[0]);
    }
    // Weights summing to 256, in both 16-bit halves of each lane. Every channel's weighted sum
    // is at most 255 * 256 and so fits in 16 bits: red and blue share a multiplication, and
    // alpha and green another. Four equal neighbours give the pixel itself this way too.
    const __m256i byte = _mm256_set1_epi32(255);
    const __m256i w11 = _mm256_srli_epi16(_mm256_mullo_epi16(wx, wy), 8);
    __m256i w[4];
    w[0] = _mm256_add_epi16(_mm256_sub_epi16(_mm256_sub_epi16(_mm256_set1_epi16(256), wx), wy), w11);
    w[1] = _mm256_sub_epi16(wx, w11);
    w[2] = _mm256_sub_epi16(wy, w11);
    w[3] = w11;
    const __m256i rbMask = _mm256_set1_epi32(0x00FF00FF);
    __m256i rb = zero, ag = zero;
    for (int i = 0; i < 4; ++i) {
        rb = _mm256_add_epi16(rb, _mm256_mullo_epi16(_mm256_and_si256(p[i], rbMask), w[i]));
        ag = _mm256_add_epi16(ag, _mm256_mullo_epi16(_mm256_srli_epi16(p[i], 8), w[i]));
    }
    __m256i mean = _mm256_or_si256(_mm256_srli_epi16(rb, 8), _mm256_andnot_si256(rbMask, ag));
    if (kOpaque) return mean;
    mean = _mm256_andnot_si256(alphaZero, mean);
    // One alpha for all four: the plain weighted mean.
    __m256i oneAlpha = _mm256_and_si256(
        _mm256_cmpeq_epi32(_mm256_and_si256(p[1], alphaMask), alpha0),
        _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_and_si256(p[2], alphaMask), alpha0),
                         _mm256_cmpeq_epi32(_mm256_and_si256(p[3], alphaMask), alpha0)));
    if (_mm256_movemask_epi8(oneAlpha) == -1) return mean;
    // Weighted by alpha too.
    const __m256i lowHalf = _mm256_set1_epi32(0xFFFF);
    __m256i total = zero, sumR = zero, sumG = zero, sumB = zero;
    for (int i = 0; i < 4; ++i) {
        __m256i wa = _mm256_mullo_epi32(_mm256_and_si256(w[i], lowHalf), _mm256_srli_epi32(p[i], 24));
        total = _mm256_add_epi32(total, wa);
        sumR = _mm256_add_epi32(sumR, _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p[i], 16), byte), wa));
        sumG = _mm256_add_epi32(sumG, _mm256_mullo_epi32(_mm256_and_si256(_mm256_srli_epi32(p[i], 8), byte), wa));
        sumB = _mm256_add_epi32(sumB, _mm256_mullo_epi32(_mm256_and_si256(p[i], byte), wa));
    }
    __m256i outA = _mm256_min_epi32(_mm256_srli_epi32(_mm256_add_epi32(total, _mm256_set1_epi32(128)), 8), byte);
    __m256 inverse = _mm256_div_ps(_mm256_set1_ps(1.0f), _mm256_cvtepi32_ps(total));
    __m256i mixed = _mm256_or_si256(
        _mm256_or_si256(_mm256_slli_epi32(outA, 24), _mm256_slli_epi32(Channel8(sumR, inverse), 16)),
        _mm256_or_si256(_mm256_slli_epi32(Channel8(sumG, inverse), 8), Channel8(sumB, inverse)));
    mixed = _mm256_andnot_si256(_mm256_cmpeq_epi32(total, zero), mixed);
    return _mm256_blendv_epi8(mixed, mean, oneAlpha);
}

// The groups of eight of a mapped row, from x while eight pixels are left; returns where they
// end. kLevel: the row reads the picture at one height all along (scaled without turning, as
// the background zoom), so its two picture rows and their weight are the row's, not a group's.
template <int kMode, bool kOpaque, bool kLevel>
__attribute__((target("avx2"))) int MapGroupsBilinear(uint32_t* row, int x, int xEnd, SpanWalk& w,
                                                      const Picture& picture, bool rowPairs, __m256i opaqueBits,
                                                      uint32_t strength) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i stepU = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(w.du)),
                  stepV = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(w.dv));
    if (kLevel) {
        const __m256i fv = _mm256_set1_epi32(w.v), wy = WeightPair8(fv);
        // The picture's width kept here: stores to the screen may change an int for all the
        // compiler knows.
        const int y = w.v >> 16, width = picture.width, lastColumn = width - 2;
        const uint32_t* top = picture.pixels.data() + static_cast<size_t>(y) * width;
        // The last column from which sixteen pixels of the lower row can be loaded.
        const int64_t lastFirst = static_cast<int64_t>(picture.pixels.size()) - 16 - (int64_t{y} + 1) * int64_t{width};
        for (; x + 8 <= xEnd; x += 8) {
            const __m256i fu = _mm256_add_epi32(_mm256_set1_epi32(w.u), stepU);
            const int32_t u7 = Step(w.u, w.du, 7);
            const int first = std::min(w.u, u7) >> 16, last = std::max(w.u, u7) >> 16;
            __m256i s;
            if (first >= 0 && last <= lastColumn && first <= lastFirst) {
                __m256i p[4];
                PickNeighbours(top + first, width, last - first,
                               _mm256_sub_epi32(_mm256_srai_epi32(fu, 16), _mm256_set1_epi32(first)), p);
                s = MixWeighted8<kOpaque>(p, WeightPair8(fu), wy);
            } else {
                s = SampleBilinear8<kOpaque>(picture, fu, fv);
            }
            Store8<kMode>(row + x, _mm256_or_si256(s, opaqueBits), strength);
            w.u = Step(w.u, w.du, 8);
        }
        return x;
    }
    for (; x + 8 <= xEnd; x += 8) {
        const __m256i fu = _mm256_add_epi32(_mm256_set1_epi32(w.u), stepU),
                      fv = _mm256_add_epi32(_mm256_set1_epi32(w.v), stepV);
        __m256i s;
        if (!rowPairs ||
            !SampleBilinearRowPair8<kOpaque>(picture, fu, fv, w.u, w.v, Step(w.u, w.du, 7), Step(w.v, w.dv, 7), s))
            s = SampleBilinear8<kOpaque>(picture, fu, fv);
        Store8<kMode>(row + x, _mm256_or_si256(s, opaqueBits), strength);
        w.u = Step(w.u, w.du, 8), w.v = Step(w.v, w.dv, 8);
    }
    return x;
}

template <int kMode, bool kOpaque>
__attribute__((target("avx2"))) void MapSpanBilinearWide(uint32_t* row, int xFirst, int xEnd, SpanWalk w,
                                                         const Picture& picture, uint32_t opaque, uint32_t strength) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i opaqueBits = _mm256_set1_epi32(static_cast<int>(opaque));
    // Only where a group's eight lanes can read the same rows, and their steps stay far from
    // wrapping, so that a group's first and last lane bound it.
    const bool rowPairs = std::abs(int64_t{w.du}) <= (2 << 16) && 7 * std::abs(int64_t{w.dv}) < (1 << 16);
    const int y = w.v >> 16;
    const int x = rowPairs && w.dv == 0 && y >= 0 && y + 1 < picture.height
                      ? MapGroupsBilinear<kMode, kOpaque, true>(row, xFirst, xEnd, w, picture, true, opaqueBits,
                                                                strength)
                      : MapGroupsBilinear<kMode, kOpaque, false>(row, xFirst, xEnd, w, picture, rowPairs, opaqueBits,
                                                                 strength);
    // The last few pixels (all of a thin shape's row) as one group, the lanes beyond the end
    // reading where the last pixel reads, and only the pixels of the span put back.
    const int left = xEnd - x;
    if (left >= 2) {
        const __m256i tailLanes = _mm256_min_epi32(lanes, _mm256_set1_epi32(left - 1));
        const __m256i fu = _mm256_add_epi32(_mm256_set1_epi32(w.u),
                                            _mm256_mullo_epi32(tailLanes, _mm256_set1_epi32(w.du))),
                      fv = _mm256_add_epi32(_mm256_set1_epi32(w.v),
                                            _mm256_mullo_epi32(tailLanes, _mm256_set1_epi32(w.dv)));
        __m256i s;
        if (!rowPairs || !SampleBilinearRowPair8<kOpaque>(picture, fu, fv, w.u, w.v, Step(w.u, w.du, left - 1),
                                                          Step(w.v, w.dv, left - 1), s))
            s = SampleBilinear8<kOpaque>(picture, fu, fv);
        alignas(32) uint32_t pixels[8] = {};
        std::copy_n(row + x, left, pixels);
        Store8<kMode>(pixels, _mm256_or_si256(s, opaqueBits), strength);
        std::copy_n(pixels, left, row + x);
        return;
    }
    MapSpan<kMode, true>(row, x, xEnd, w, picture, opaque, strength);
}

// SampleBilinearRowPair8 for lanes in any order: the rows and columns they read are bounded
// from all eight, not from the first and the last.
template <bool kOpaque>
__attribute__((target("avx2"))) inline bool SampleBilinearRowPairOfLanes8(const Picture& picture, __m256i fu,
                                                                          __m256i fv, __m256i& out) {
    const __m256i rows = _mm256_srai_epi32(fv, 16);
    const int y = _mm256_cvtsi256_si32(rows);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(rows, _mm256_set1_epi32(y))) != -1) return false;
    if (y < 0 || y + 1 >= picture.height) return false;
    const __m256i columns = _mm256_srai_epi32(fu, 16);
    __m256i low = _mm256_min_epi32(columns, _mm256_permute2x128_si256(columns, columns, 1));
    __m256i high = _mm256_max_epi32(columns, _mm256_permute2x128_si256(columns, columns, 1));
    low = _mm256_min_epi32(low, _mm256_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2)));
    high = _mm256_max_epi32(high, _mm256_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2)));
    low = _mm256_min_epi32(low, _mm256_shuffle_epi32(low, _MM_SHUFFLE(2, 3, 0, 1)));
    high = _mm256_max_epi32(high, _mm256_shuffle_epi32(high, _MM_SHUFFLE(2, 3, 0, 1)));
    const int first = _mm256_cvtsi256_si32(low), last = _mm256_cvtsi256_si32(high);
    if (first < 0 || last + 1 >= picture.width || last - first > 14) return false;
    const size_t at = static_cast<size_t>(y) * picture.width + first;
    if (at + picture.width + 16 > picture.pixels.size()) return false;
    __m256i p[4];
    PickNeighbours(picture.pixels.data() + at, picture.width, last - first,
                   _mm256_sub_epi32(columns, _mm256_set1_epi32(first)), p);
    out = MixNeighbours8<kOpaque>(p, fu, fv);
    return true;
}

// The two halves of a stretched picture that meet in a row, [xFirst, split) read by `left`
// and [split, xEnd) by `right`, as one run of groups of eight: each pixel reads where its own
// half's walk puts it, so the pixels are those of the two spans drawn one after the other,
// but a thin beam's row costs one or two groups instead of two or three part-filled ones.
template <int kMode, bool kOpaque>
__attribute__((target("avx2"))) void MapTwoSpansBilinearWide(uint32_t* row, int xFirst, int split, int xEnd,
                                                             const SpanWalk& left, const SpanWalk& right,
                                                             const Picture& picture, uint32_t opaque,
                                                             uint32_t strength) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i opaqueBits = _mm256_set1_epi32(static_cast<int>(opaque));
    const __m256i splitAt = _mm256_set1_epi32(split), lastX = _mm256_set1_epi32(xEnd - 1);
    const __m256i du[2] = {_mm256_set1_epi32(left.du), _mm256_set1_epi32(right.du)},
                  dv[2] = {_mm256_set1_epi32(left.dv), _mm256_set1_epi32(right.dv)},
                  u[2] = {_mm256_set1_epi32(left.u), _mm256_set1_epi32(right.u)},
                  v[2] = {_mm256_set1_epi32(left.v), _mm256_set1_epi32(right.v)},
                  from[2] = {_mm256_set1_epi32(xFirst), splitAt};
    for (int x = xFirst; x < xEnd; x += 8) {
        // Lanes beyond the end read where the last pixel reads; they are not put back.
        const __m256i at = _mm256_min_epi32(_mm256_add_epi32(_mm256_set1_epi32(x), lanes), lastX);
        __m256i fu[2], fv[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i steps = _mm256_sub_epi32(at, from[h]);
            fu[h] = _mm256_add_epi32(u[h], _mm256_mullo_epi32(steps, du[h]));
            fv[h] = _mm256_add_epi32(v[h], _mm256_mullo_epi32(steps, dv[h]));
        }
        const __m256i isRight = _mm256_cmpgt_epi32(_mm256_add_epi32(at, _mm256_set1_epi32(1)), splitAt);
        const __m256i su = _mm256_blendv_epi8(fu[0], fu[1], isRight), sv = _mm256_blendv_epi8(fv[0], fv[1], isRight);
        __m256i sample;
        if (!SampleBilinearRowPairOfLanes8<kOpaque>(picture, su, sv, sample))
            sample = SampleBilinear8<kOpaque>(picture, su, sv);
        const int count = std::min(8, xEnd - x);
        if (count == 8) {
            Store8<kMode>(row + x, _mm256_or_si256(sample, opaqueBits), strength);
        } else {
            alignas(32) uint32_t pixels[8] = {};
            std::copy_n(row + x, count, pixels);
            Store8<kMode>(pixels, _mm256_or_si256(sample, opaqueBits), strength);
            std::copy_n(pixels, count, row + x);
        }
    }
}
#endif

// One row of a mapped picture, from the pixel xFirst of the span that starts at xOrigin.
template <int kMode>
void MapSpanIn(bool bilinear, uint32_t* row, int xOrigin, int xFirst, int xEnd, double yc, const Picture& picture,
               const Affine& m, uint32_t opaque, uint32_t strength) {
    const SpanWalk w(xOrigin, xFirst, yc, m, bilinear ? 0.5 : 0.0);
#if defined(KIRITOU_WIDE_ROWS)
    if (haveWideRows) {
        if (!bilinear) return MapSpanNearestWide<kMode>(row, xFirst, xEnd, w, picture, opaque, strength);
        if (!picture.hasAlpha) return MapSpanBilinearWide<kMode, true>(row, xFirst, xEnd, w, picture, opaque, strength);
        return MapSpanBilinearWide<kMode, false>(row, xFirst, xEnd, w, picture, opaque, strength);
    }
#endif
    if (bilinear) {
        MapSpan<kMode, true>(row, xFirst, xEnd, w, picture, opaque, strength);
    } else {
        MapSpan<kMode, false>(row, xFirst, xEnd, w, picture, opaque, strength);
    }
}

// The spans of a mapped picture's shape, as a Polygon command draws them.
class ShapeSpans {
public:
    ShapeSpans(const struct Canvas::Shape& shape, bool serial)
        : shape(shape),
          opaque(shape.transparent ? 0u : 0xFF000000u),
          // Only transparent pixels lie beyond the outline of what a picture shows.
          skipHidden(!serial && shape.transparent && shape.picture->hasAlpha) {}
    // Whether Draw takes the span as it is, narrowing nothing.
    bool Whole(int xFirst, int xEnd) const {
        return !(skipHidden && VisibleColumns::Worth(*shape.picture, xFirst, xEnd));
    }
    void Draw(const Canvas::Command& c, uint32_t* row, int y, int xOrigin, int xEnd) {
        const double yc = y + 0.5;
        const Picture& picture = *shape.picture;
        const Affine& m = shape.toPicture;
        int xFirst = xOrigin;
        if (!Whole(xFirst, xEnd)) {
            if (!visible) visible.emplace(picture, m);  // made for the first long span
            if (!visible->Narrow(yc, xFirst, xEnd)) return;
        }
        if (c.mode == kBlendAdd) {
            MapSpanIn<kBlendAdd>(c.flag, row, xOrigin, xFirst, xEnd, yc, picture, m, opaque, c.strength);
        } else if (c.mode == kBlendAlpha) {
            MapSpanIn<kBlendAlpha>(c.flag, row, xOrigin, xFirst, xEnd, yc, picture, m, opaque, c.strength);
        } else {
            MapSpanIn<kBlendNone>(c.flag, row, xOrigin, xFirst, xEnd, yc, picture, m, opaque, c.strength);
        }
    }
    const struct Canvas::Shape& shape;
    const uint32_t opaque;

private:
    const bool skipHidden;
    std::optional<VisibleColumns> visible;
};

#if defined(KIRITOU_WIDE_ROWS)
template <bool kOpaque>
void MapTwoSpansIn(int mode, uint32_t* row, int from, int split, int to, const SpanWalk& left, const SpanWalk& right,
                   const Picture& picture, uint32_t opaque, uint32_t strength) {
    if (mode == kBlendAdd) {
        MapTwoSpansBilinearWide<kBlendAdd, kOpaque>(row, from, split, to, left, right, picture, opaque, strength);
    } else if (mode == kBlendAlpha) {
        MapTwoSpansBilinearWide<kBlendAlpha, kOpaque>(row, from, split, to, left, right, picture, opaque, strength);
    } else {
        MapTwoSpansBilinearWide<kBlendNone, kOpaque>(row, from, split, to, left, right, picture, opaque, strength);
    }
}
#endif

// The two halves' spans of a row as one run, where they meet and are mixed eight pixels at a
// time; false where they are drawn one after the other instead.
bool DrawTogether(const Canvas::Command& c, const ShapeSpans spans[2], int y, uint32_t* row, const int first[2],
                  const int end[2]) {
#if defined(KIRITOU_WIDE_ROWS)
    if (!haveWideRows || !c.flag || !spans[0].Whole(first[0], end[0]) || !spans[1].Whole(first[1], end[1]))
        return false;
    int l = 0;  // the half on the left
    if (end[0] == first[1]) {
        l = 0;
    } else if (end[1] == first[0]) {
        l = 1;
    } else {
        return false;
    }
    const int r = 1 - l;
    const Picture& picture = *spans[0].shape.picture;
    const double yc = y + 0.5;
    const SpanWalk left(first[l], first[l], yc, spans[l].shape.toPicture, 0.5),
        right(first[r], first[r], yc, spans[r].shape.toPicture, 0.5);
    const uint32_t opaque = spans[0].opaque, k = c.strength;
    const int from = first[l], split = first[r], to = end[r];
    if (picture.hasAlpha) {
        MapTwoSpansIn<false>(c.mode, row, from, split, to, left, right, picture, opaque, k);
    } else {
        MapTwoSpansIn<true>(c.mode, row, from, split, to, left, right, picture, opaque, k);
    }
    return true;
#else
    (void)c, (void)spans, (void)y, (void)row, (void)first, (void)end;
    return false;
#endif
}

// Rows of work a command adds to each row it reaches, to cut the screen into bands of equal
// work: a blitted pixel counts 1, a sampled one 4, a filled one 1, a cleared one a quarter.
constexpr int64_t kRowOverhead = 12;
constexpr int64_t kSampledPixel = 4;
// Below this much work a frame is drawn by the game's thread alone: waking a helper would
// cost more than it saves.
constexpr int64_t kWorkForHelpers = 100000;

}  // namespace

bool Canvas::Create(int w, int h) {
    Destroy();
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return false;
    width = w;
    height = h;
    commands.reserve(kMaxCommands);
    shapes.reserve(kMaxShapes);
    shownCommands.reserve(kMaxRemembered);
    shownShapes.reserve(kMaxRemembered);
    rowWork.assign(static_cast<size_t>(h) + 1, 0);
    for (std::vector<uint32_t>& list : bandCommands) list.reserve(kMaxCommands);
    SetClip(0, 0, w, h);
    SetBlend(kBlendNone, 0);
    bilinear = false;
    if (!serial) workers.Start();
    Clear();
    Finish();
    return true;
}

void Canvas::Destroy() {
    workers.Stop();
    commands.clear();
    shapes.clear();
    shownValid = false;
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    width = height = 0;
}

void Canvas::SetSerial(bool on) {
    Finish();
    serial = on;
    shownValid = false;
    if (serial) {
        workers.Stop();
    } else if (surface) {
        workers.Start();
    }
}

bool Canvas::UseWideRows(bool on) {
#if defined(KIRITOU_WIDE_ROWS)
    Finish();
    workers.WaitForBackground();
    bool before = haveWideRows;
    __builtin_cpu_init();
    haveWideRows = on && __builtin_cpu_supports("avx2") != 0;
    return before;
#else
    (void)on;
    return false;
#endif
}

void Canvas::UseHelpers(int count) {
    Finish();
    workers.Start(count);
}

uint32_t* Canvas::Row(int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       static_cast<size_t>(y) * surface->pitch);
}

SDL_Surface* Canvas::Surface() {
    Finish();
    return surface;
}

uint32_t Canvas::PixelAt(int x, int y) {
    Finish();
    if (!surface || x < 0 || y < 0 || x >= width || y >= height) return 0;
    return Row(y)[x] & 0xFFFFFFu;
}

bool Canvas::PolygonSpan(const Point* corners, int count, int y, int width, int& first, int& end) {
    bool found = false;
    ForEachPolygonSpan(corners, count, y, y + 1, 0, width,
                       [&](int, int xFirst, int xEnd) { first = xFirst, end = xEnd, found = true; });
    return found;
}

void Canvas::SampleInto(const Point* corners, int count, const Picture& picture, const Affine& m, bool transparent,
                        bool bilinear, uint32_t* row, int width, int y) {
    if (picture.width <= 0 || picture.height <= 0) return;
    uint32_t opaque = transparent ? 0u : 0xFF000000u;
    ForEachPolygonSpan(corners, count, y, y + 1, 0, width, [&](int rowY, int xFirst, int xEnd) {
        MapSpanIn<kCopy>(bilinear, row, xFirst, xFirst, xEnd, rowY + 0.5, picture, m, opaque, 255);
    });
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

// --- queueing -----------------------------------------------------------------------------

Canvas::Command& Canvas::Queue(Kind kind, int rowFirst, int rowEnd) {
    if (commands.size() == kMaxCommands) Finish();
    Command& c = commands.emplace_back();
    c.kind = kind;
    c.mode = static_cast<uint8_t>(mode);
    c.strength = static_cast<uint8_t>(strength);
    c.flag = bilinear;
    c.clipX1 = static_cast<int16_t>(clipX1), c.clipY1 = static_cast<int16_t>(clipY1);
    c.clipX2 = static_cast<int16_t>(clipX2), c.clipY2 = static_cast<int16_t>(clipY2);
    c.rowFirst = static_cast<int16_t>(rowFirst), c.rowEnd = static_cast<int16_t>(rowEnd);
    return c;
}

// Before a command's shapes: the queue is run when it could not take them and the command,
// which would otherwise run it between the two and lose the shapes.
void Canvas::MakeRoom(int shapesNeeded) {
    if (commands.size() == kMaxCommands || shapes.size() + static_cast<size_t>(shapesNeeded) > kMaxShapes) Finish();
}

int Canvas::Shape(const Point* corners, int count) {
    if (shapes.size() == kMaxShapes) Finish();
    struct Shape& shape = shapes.emplace_back();
    shape.count = std::min(count, 4);
    for (int i = 0; i < shape.count; ++i) shape.corners[i] = corners[i];
    return static_cast<int>(shapes.size()) - 1;
}

void Canvas::Clear() {
    if (!surface) return;
    Queue(Kind::Clear, 0, height);
}

void Canvas::DrawSprite(const Sprite& sprite, int x, int y) {
    if (!surface || sprite.Empty() || strength == 0) return;
    int x0 = x + sprite.offsetX, y0 = y + sprite.offsetY;
    if (x0 >= clipX2 || y0 >= clipY2 || x0 + sprite.width <= clipX1 || y0 + sprite.height <= clipY1) return;
    Command& c = Queue(Kind::Sprite, std::max(clipY1, y0), std::min(clipY2, y0 + sprite.height));
    c.x = x0, c.y = y0, c.x2 = sprite.width, c.y2 = sprite.height;
    c.block = sprite.block;
}

void Canvas::MapPolygon(const Point* corners, int count, const Picture& picture, const Affine& m, bool transparent) {
    if (!surface || picture.width <= 0 || picture.height <= 0 || strength == 0 || count < 3) return;
    PolygonRows rows = RowsOf(corners, count);
    int rowFirst = std::max(clipY1, rows.first), rowEnd = std::min(clipY2, rows.end);
    if (rowFirst >= rowEnd) return;
    MakeRoom(1);
    int shape = Shape(corners, count);
    shapes[shape].transparent = transparent;
    shapes[shape].picture = &picture;
    shapes[shape].toPicture = m;
    Command& c = Queue(Kind::Polygon, rowFirst, rowEnd);
    c.value = static_cast<uint32_t>(shape);
}

void Canvas::MapTrianglePair(const Point corners[2][3], const Affine maps[2], const Picture& picture,
                             bool transparent) {
    if (!surface || picture.width <= 0 || picture.height <= 0 || strength == 0) return;
    const PolygonRows rows[2] = {RowsOf(corners[0], 3), RowsOf(corners[1], 3)};
    const int rowFirst = std::max(clipY1, std::min(rows[0].first, rows[1].first)),
              rowEnd = std::min(clipY2, std::max(rows[0].end, rows[1].end));
    if (rowFirst >= rowEnd) return;
    MakeRoom(2);
    int first = -1;
    for (int h = 0; h < 2; ++h) {
        const int shape = Shape(corners[h], 3);
        if (h == 0) first = shape;
        shapes[shape].transparent = transparent;
        shapes[shape].picture = &picture;
        shapes[shape].toPicture = maps[h];
    }
    Command& c = Queue(Kind::Pair, rowFirst, rowEnd);
    c.value = static_cast<uint32_t>(first);
}

void Canvas::FillPolygon(const Point* corners, int count, uint32_t rgb) {
    if (!surface || strength == 0 || count < 3) return;
    PolygonRows rows = RowsOf(corners, count);
    int rowFirst = std::max(clipY1, rows.first), rowEnd = std::min(clipY2, rows.end);
    if (rowFirst >= rowEnd) return;
    MakeRoom(1);
    int shape = Shape(corners, count);
    Command& c = Queue(Kind::Fill, rowFirst, rowEnd);
    c.value = static_cast<uint32_t>(shape);
    c.x = static_cast<int32_t>(rgb & 0xFFFFFFu);
}

void Canvas::FillRect(int x1, int y1, int x2, int y2, uint32_t rgb) {
    Point corners[4] = {
        {double(x1), double(y1)}, {double(x2), double(y1)}, {double(x2), double(y2)}, {double(x1), double(y2)}};
    FillPolygon(corners, 4, rgb);
}

void Canvas::Line(int x1, int y1, int x2, int y2, uint32_t rgb) {
    if (!surface || strength == 0 || (x1 == x2 && y1 == y2)) return;
    int rowFirst = std::max(clipY1, std::min(y1, y2)), rowEnd = std::min(clipY2, std::max(y1, y2) + 1);
    if (rowFirst >= rowEnd) return;
    Command& c = Queue(Kind::Line, rowFirst, rowEnd);
    c.x = x1, c.y = y1, c.x2 = x2, c.y2 = y2;
    c.value = rgb & 0xFFFFFFu;
}

// --- drawing ------------------------------------------------------------------------------

void Canvas::Execute(const Command& c, int bandY1, int bandY2) {
    const int cy1 = std::max<int>(c.clipY1, bandY1), cy2 = std::min<int>(c.clipY2, bandY2);
    const uint32_t k = c.strength;
    switch (c.kind) {
        case Kind::Clear:
            for (int y = bandY1; y < bandY2; ++y) std::fill_n(Row(y), width, 0xFF000000u);
            break;
        case Kind::Sprite: {
            SpriteBlit b{c.block, c.y2, Row(0), surface->pitch / 4, c.x, c.y, c.clipX1, cy1, c.clipX2, cy2, k};
            if (c.mode == kBlendAdd) {
                SpriteRows<kBlendAdd>(b);
            } else if (c.mode == kBlendAlpha) {
                SpriteRows<kBlendAlpha>(b);
            } else {
                SpriteRows<kBlendNone>(b);
            }
            break;
        }
        case Kind::Polygon: {
            const struct Shape& shape = shapes[c.value];
            ShapeSpans spans(shape, serial);
            ForEachPolygonSpan(shape.corners, shape.count, cy1, cy2, c.clipX1, c.clipX2,
                               [&](int y, int xFirst, int xEnd) { spans.Draw(c, Row(y), y, xFirst, xEnd); });
            break;
        }
        case Kind::Pair: {
            const struct Shape* halves[2] = {&shapes[c.value], &shapes[c.value + 1]};
            ShapeSpans spans[2] = {ShapeSpans(*halves[0], serial), ShapeSpans(*halves[1], serial)};
            const PolygonEdges edges[2] = {PolygonEdges(halves[0]->corners, halves[0]->count),
                                           PolygonEdges(halves[1]->corners, halves[1]->count)};
            const PolygonRows rows[2] = {edges[0].Rows(cy1, cy2), edges[1].Rows(cy1, cy2)};
            for (int y = std::min(rows[0].first, rows[1].first); y < std::max(rows[0].end, rows[1].end); ++y) {
                int first[2] = {}, end[2] = {};
                bool has[2] = {};
                for (int h = 0; h < 2; ++h)
                    has[h] = y >= rows[h].first && y < rows[h].end &&
                             edges[h].Span(y, c.clipX1, c.clipX2, first[h], end[h]);
                uint32_t* row = Row(y);
                // Each pixel gets the first half's drawing before the second's, as when the
                // halves are drawn one after the other.
                if (!(has[0] && has[1] && DrawTogether(c, spans, y, row, first, end)))
                    for (int h = 0; h < 2; ++h)
                        if (has[h]) spans[h].Draw(c, row, y, first[h], end[h]);
            }
            break;
        }
        case Kind::Fill: {
            const struct Shape& shape = shapes[c.value];
            uint32_t src = 0xFF000000u | static_cast<uint32_t>(c.x);
            ForEachPolygonSpan(shape.corners, shape.count, cy1, cy2, c.clipX1, c.clipX2,
                               [&](int y, int xFirst, int xEnd) {
                                   uint32_t* row = Row(y);
                                   for (int x = xFirst; x < xEnd; ++x) {
                                       if (c.mode == kBlendAdd) {
                                           Put<kBlendAdd>(row[x], src, k);
                                       } else if (c.mode == kBlendAlpha) {
                                           Put<kBlendAlpha>(row[x], src, k);
                                       } else {
                                           row[x] = src;
                                       }
                                   }
                               });
            break;
        }
        case Kind::Line: {
            uint32_t src = 0xFF000000u | c.value;
            int dx = std::abs(c.x2 - c.x), dy = -std::abs(c.y2 - c.y);
            int stepX = c.x < c.x2 ? 1 : -1, stepY = c.y < c.y2 ? 1 : -1;
            int error = dx + dy;
            int x = c.x, y = c.y;
            while (x != c.x2 || y != c.y2) {
                if (x >= c.clipX1 && x < c.clipX2 && y >= cy1 && y < cy2) {
                    uint32_t& dst = Row(y)[x];
                    if (c.mode == kBlendAdd) {
                        Put<kBlendAdd>(dst, src, k);
                    } else {
                        Put<kBlendAlpha>(dst, src, k);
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
            break;
        }
    }
}

void Canvas::ExecuteBand(int band) {
    const int y1 = bandEdges[band], y2 = bandEdges[band + 1];
    if (bandCount == 1) {
        for (const Command& c : commands) Execute(c, y1, y2);
        return;
    }
    const std::vector<uint32_t>& list = bandCommands[band];
    for (size_t n = 0; n < list.size(); ++n) {
        // The blits jump around memory: ask for the sprite a few ahead early.
        if (n + 4 < list.size()) __builtin_prefetch(commands[list[n + 4]].block);
        Execute(commands[list[n]], y1, y2);
    }
}

void Canvas::BandJob(int band, void* self) { static_cast<Canvas*>(self)->ExecuteBand(band); }

// Bands of about equal work, so that the threads finish together.
// The columns of a shape's box within the command's clip area.
int64_t Canvas::BoxWidth(const struct Shape& shape, const Command& c) {
    double left = shape.corners[0].x, right = left;
    for (int i = 1; i < shape.count; ++i) {
        left = std::min(left, shape.corners[i].x);
        right = std::max(right, shape.corners[i].x);
    }
    return static_cast<int64_t>(
        std::clamp(std::min<double>(right, c.clipX2) - std::max<double>(left, c.clipX1), 0.0, 1e6));
}

void Canvas::SplitIntoBands() {
    bandCount = 1;
    bandEdges[0] = 0, bandEdges[1] = height;
    if (serial || workers.Helpers() == 0) return;
    std::fill(rowWork.begin(), rowWork.end(), 0);
    int64_t total = 0;
    for (const Command& c : commands) {
        int64_t perRow = kRowOverhead;
        int clipWidth = c.clipX2 - c.clipX1;
        switch (c.kind) {
            case Kind::Clear:
                perRow = width / 4;
                break;
            case Kind::Sprite:
                perRow += std::min(c.x2, clipWidth);
                break;
            // About half a shape's box is the shape.
            case Kind::Polygon:
                perRow += BoxWidth(shapes[c.value], c) * kSampledPixel / 2;
                break;
            case Kind::Pair:
                perRow += (BoxWidth(shapes[c.value], c) + BoxWidth(shapes[c.value + 1], c)) * kSampledPixel / 2;
                break;
            case Kind::Fill:
                perRow += BoxWidth(shapes[c.value], c);
                break;
            case Kind::Line:
                break;
        }
        rowWork[c.rowFirst] += perRow;
        rowWork[c.rowEnd] -= perRow;
        total += perRow * (c.rowEnd - c.rowFirst);
    }
    if (total < kWorkForHelpers) return;
    bandCount = kBands;
    int64_t running = 0, done = 0;
    int band = 1;
    for (int y = 0; y < height && band < kBands; ++y) {
        running += rowWork[y];
        done += running;
        while (band < kBands && done * kBands >= total * band) bandEdges[band++] = y + 1;
    }
    while (band < kBands) bandEdges[band++] = height;
    bandEdges[kBands] = height;
    // Each band walks only the commands that reach it.
    for (std::vector<uint32_t>& list : bandCommands) list.clear();
    for (size_t i = 0; i < commands.size(); ++i) {
        const Command& c = commands[i];
        int b = 0;
        while (bandEdges[b + 1] <= c.rowFirst) ++b;
        for (; b < kBands && bandEdges[b] < c.rowEnd; ++b)
            if (bandEdges[b] < bandEdges[b + 1]) bandCommands[b].push_back(static_cast<uint32_t>(i));
    }
}

bool Canvas::SameAsShown() const {
    return shownValid && commands.size() == shownCommands.size() && shapes.size() == shownShapes.size() &&
           std::equal(commands.begin(), commands.end(), shownCommands.begin()) &&
           std::equal(shapes.begin(), shapes.end(), shownShapes.begin());
}

void Canvas::Remember() {
    bool fromClearing = commands.front().kind == Kind::Clear;
    shownValid = fromClearing && commands.size() <= kMaxRemembered && shapes.size() <= kMaxRemembered;
    if (!shownValid) return;
    shownCommands.assign(commands.begin(), commands.end());
    shownShapes.assign(shapes.begin(), shapes.end());
}

void Canvas::Forget() {
    Finish();
    shownValid = false;
}

void Canvas::Replace(const SDL_Surface* from) {
    Finish();
    if (!surface || !from || from->w != width || from->h != height || from->format->format != surface->format->format)
        return;
    for (int y = 0; y < height; ++y)
        std::memcpy(Row(y), static_cast<const uint8_t*>(from->pixels) + static_cast<size_t>(y) * from->pitch,
                    static_cast<size_t>(width) * sizeof(uint32_t));
    shownValid = false;
    ++version;
}

void Canvas::Finish() {
    if (commands.empty()) return;
    if (!serial && commands.front().kind == Kind::Clear && SameAsShown()) {
        commands.clear();
        shapes.clear();
        return;
    }
    SplitIntoBands();
    workers.Run(bandCount, BandJob, this);
    Remember();
    commands.clear();
    shapes.clear();
    ++version;
}
