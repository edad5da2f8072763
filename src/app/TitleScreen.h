#pragma once

#include <cstdint>

// What only the title screen needs; let go of as soon as the title is left.
class TitleScreen {
public:
    TitleScreen();
    TitleScreen(const TitleScreen&) = delete;
    TitleScreen& operator=(const TitleScreen&) = delete;

    int32_t font = 0;
    int32_t picture = 0;
};
