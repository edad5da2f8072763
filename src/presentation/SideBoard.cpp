#include "presentation/SideBoard.h"

#include "engine/Field.h"
#include "platform.h"

namespace {

constexpr const char* kMark = "\x81\x9c";                            // ●
constexpr const char* kBoardFace = "\x83\x81\x83\x43\x83\x8a\x83I";  // メイリオ

const char* DifficultyName(int32_t difficulty) {
    if (difficulty == 0) return "Easy";
    if (difficulty == 1) return "Normal";
    return "Hard";
}

}  // namespace

void SideBoard::Load() {
    boardImage = LoadImageFile("./dat/img/board/20.png", 0);
    boardFont = CreateTextFont(kBoardFace, 30, 2, 3, -1, -1, 0, -1);
}

void SideBoard::Draw(int32_t lives, int32_t bombs, int32_t grazeCount, int32_t difficulty) {
    Colour white = MakeColor(255, 255, 255);
    DrawImageAt(672, 0, boardImage, 0);
    DrawTextWithFont(722, 150, "Player", white, boardFont, 0, 0);
    DrawTextWithFont(722, 200, "Bomb", white, boardFont, 0, 0);
    DrawMarks(lives, 160, 230, 10, 10);
    DrawMarks(bombs, 210, 10, 10, 230);
    DrawTextFormatted(722, 250, white, boardFont, "Graze %4d", grazeCount);
    DrawTextWithFont(722, 350, DifficultyName(difficulty), white, boardFont, 0, 0);
    DrawFieldFrame();
}

// A negative count (the game is over) shows no marks.
void SideBoard::DrawMarks(int32_t count, int y, int r, int g, int b) {
    for (int32_t i = 0; i < count; ++i) DrawTextDefaultFont(842 + 20 * i, y, kMark, MakeColor(r, g, b), 0);
}

// Exactly the rectangle to which the ship's centre is clamped.
void SideBoard::DrawFieldFrame() {
    Colour frame = MakeColor(0, 64, 128);
    const int left = static_cast<int>(field::kShipMinX);
    const int right = static_cast<int>(field::kShipMaxX);
    const int top = static_cast<int>(field::kShipMinY);
    const int bottom = static_cast<int>(field::kShipMaxY);
    DrawLineSegment(left, top, right, top, frame, 1);
    DrawLineSegment(left, top, left, bottom, frame, 1);
    DrawLineSegment(right, top, right, bottom, frame, 1);
    DrawLineSegment(left, bottom, right, bottom, frame, 1);
}
