#include "SjisText.h"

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
