// The game's texts are Shift-JIS as Microsoft's code page 932 has it; terminals, fonts and our
// own sources want UTF-8. One converter between the two, with iconv, for the game's command
// line, the text drawing, the asset generator and the tests.
#pragma once

#include <iconv.h>

#include <cerrno>
#include <string>

class Cp932 {
public:
    enum class Way { ToUtf8, FromUtf8 };

    explicit Cp932(Way way)
        : converter(way == Way::ToUtf8 ? iconv_open("UTF-8", "CP932") : iconv_open("CP932", "UTF-8")) {}
    ~Cp932() {
        if (Works()) iconv_close(converter);
    }
    Cp932(const Cp932&) = delete;
    Cp932& operator=(const Cp932&) = delete;

    // False when the system has no such converter.
    bool Works() const { return converter != reinterpret_cast<iconv_t>(-1); }

    // The text converted into `out`; false at the first byte that does not convert, unless
    // `lenient`, which writes '?' for each such byte and goes on.
    bool Convert(const char* bytes, size_t length, std::string& out, bool lenient) {
        out.clear();
        if (!Works()) return false;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes);
        size_t inLeft = length;
        char buffer[1024];
        while (inLeft > 0) {
            char* o = buffer;
            size_t outLeft = sizeof buffer;
            const size_t result = iconv(converter, &in, &inLeft, &o, &outLeft);
            out.append(buffer, static_cast<size_t>(o - buffer));
            if (result == static_cast<size_t>(-1) && errno != E2BIG) {
                if (!lenient) return false;
                out.push_back('?');
                ++in;
                --inLeft;
                iconv(converter, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return true;
    }
    bool Convert(const std::string& text, std::string& out, bool lenient) {
        return Convert(text.data(), text.size(), out, lenient);
    }

private:
    iconv_t converter;
};
