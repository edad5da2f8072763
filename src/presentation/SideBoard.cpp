/*
 * Draws the side panel in one pass: the board picture first, then labels, life and bomb marks,
 * graze count and difficulty on top of it, and last the frame round the ship's limits. Load must
 * run before Draw and PrepareTexts, since both pass on the font handle it stores. PrepareTexts
 * hands over the same strings, colours and fonts that Draw uses, so a label or colour changed in
 * one must be changed in the other, which the shared constants see to.
 */
#include "presentation/SideBoard.h"

#include <cstdio>

#include "engine/Field.h"
#include "platform.h"

namespace {

constexpr const char* kMark = "\x81\x9c";                            // ●
constexpr const char* kBoardFace = "\x83\x81\x83\x43\x83\x8a\x83I";  // メイリオ

constexpr const char* kPlayerLabel = "Player";
constexpr const char* kBombLabel = "Bomb";
constexpr const char* kGrazeFormat = "Graze %4d";
constexpr int kLivesY = 160;
constexpr int kBombsY = 210;
constexpr int kDifficulties = 3;
Colour White() { return MakeColor(255, 255, 255); }
Colour LivesColour() { return MakeColor(230, 10, 10); }
Colour BombsColour() { return MakeColor(10, 10, 230); }

// Any value but 0 and 1, a negative one included, reads as "Hard".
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
    Colour white = White();
    // The board goes down first, or it would cover the text.
    DrawImageAt(672, 0, boardImage, 0);
    DrawTextWithFont(722, 150, kPlayerLabel, white, boardFont, 0, 0);
    DrawTextWithFont(722, 200, kBombLabel, white, boardFont, 0, 0);
    DrawMarks(lives, kLivesY, LivesColour());
    DrawMarks(bombs, kBombsY, BombsColour());
    DrawTextFormatted(722, 250, white, boardFont, kGrazeFormat, grazeCount);
    DrawTextWithFont(722, 350, DifficultyName(difficulty), white, boardFont, 0, 0);
    DrawFieldFrame();
}

// The labels, the graze count of a battle's start and every difficulty; the marks.
void SideBoard::PrepareTexts() const {
    for (const char* label : {kPlayerLabel, kBombLabel}) platform_hooks::PrepareText(label, White(), boardFont, 0);
    char graze[32];
    // The shortest count is padded to four characters, as Draw shows it.
    std::snprintf(graze, sizeof graze, kGrazeFormat, 0);
    platform_hooks::PrepareText(graze, White(), boardFont, 0);
    for (int32_t d = 0; d < kDifficulties; ++d) platform_hooks::PrepareText(DifficultyName(d), White(), boardFont, 0);
    // Font 0 here, not boardFont, because DrawMarks draws with the default font.
    for (Colour mark : {LivesColour(), BombsColour()}) platform_hooks::PrepareText(kMark, mark, 0, 0);
}

// A negative count (the game is over) shows no marks.
void SideBoard::DrawMarks(int32_t count, int y, uint32_t colour) {
    // Marks stand 20 pixels apart: a count of 3 puts them at x 842, 862 and 882. Nothing caps the
    // row.
    for (int32_t i = 0; i < count; ++i) DrawTextDefaultFont(842 + 20 * i, y, kMark, colour, 0);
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
