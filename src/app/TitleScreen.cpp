/*
 * Loads the title's font and picture on construction; the relative path needs dat in the working
 * folder.
 */
#include "TitleScreen.h"

#include "platform.h"

namespace {
constexpr char kMeiryo[] = "\x83\x81\x83\x43\x83\x8a\x83I";  // メイリオ
}  // namespace

TitleScreen::TitleScreen() {
    font = CreateTextFont(kMeiryo, 80, 3, 3, -1, -1, 0, -1);
    picture = LoadImageFile("./dat/img/back/menu/narabi.png", 0);
}
