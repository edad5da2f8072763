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

#include "formats/Cp932.h"

std::string SjisToUtf8(const char* bytes, size_t length) {
    static Cp932 converter(Cp932::Way::ToUtf8);
    if (!converter.Works()) return std::string(bytes, length);
    std::string out;
    converter.Convert(bytes, length, out, true);
    return out;
}

#endif
