#pragma once

#include <cstdint>

// The panel right of the play field: lives, bombs, grazes and difficulty, and the frame that
// marks the ship's movement limits.
class SideBoard {
public:
    void Load();
    void Draw(int32_t lives, int32_t bombs, int32_t grazeCount, int32_t difficulty);
    void PrepareTexts() const;  // see platform_hooks::PrepareText

    int32_t boardImage = -1;
    int32_t boardFont = -1;

private:
    void DrawMarks(int32_t count, int y, uint32_t colour);
    void DrawFieldFrame();
};
