// The game's texts are Shift-JIS (code page 932); SDL_ttf and the window title want UTF-8.
#pragma once

#include <cstddef>
#include <string>

// Undecodable bytes become '?', so a damaged text still shows what it can.
std::string SjisToUtf8(const char* bytes, size_t length);
inline std::string SjisToUtf8(const char* text) {
    return text ? SjisToUtf8(text, std::char_traits<char>::length(text)) : std::string();
}
