#include "SjisText.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>

// The browser's C library knows Shift-JIS but not Microsoft's code page 932, and decodes some of
// its characters otherwise (～ as a wave dash, ＼ as a backslash, none of the circled numbers);
// the browser's own decoder of "shift_jis" is code page 932's.
// clang-format off
EM_JS(int, DecodeCodePage932, (const char* bytes, int length, char* out, int capacity), {
    const text = new TextDecoder('shift_jis').decode(HEAPU8.subarray(bytes, bytes + length));
    return stringToUTF8(text.split('\uFFFD').join('?'), out, capacity);
});
// clang-format on

std::string SjisToUtf8(const char* bytes, size_t length) {
    // Each byte gives at most three of UTF-8.
    std::string out(3 * length + 1, '\0');
    const int written = DecodeCodePage932(bytes, static_cast<int>(length), out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

#else

#include <iconv.h>

#include <cerrno>

std::string SjisToUtf8(const char* bytes, size_t length) {
    static iconv_t converter = iconv_open("UTF-8", "CP932");
    std::string out;
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(bytes, length);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = length;
    char buffer[1024];
    while (inLeft > 0) {
        char* o = buffer;
        size_t outLeft = sizeof buffer;
        size_t result = iconv(converter, &in, &inLeft, &o, &outLeft);
        out.append(buffer, static_cast<size_t>(o - buffer));
        if (result == static_cast<size_t>(-1) && errno != E2BIG) {
            out.push_back('?');
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

#endif
