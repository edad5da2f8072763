/*
 * Checks the side board through the drawing calls it makes, not through pixels: the platform layer
 * records each call's name, numbers and text, and the tests compare those records with literal
 * coordinates, colours and strings. The fixture loads a board and then empties the record, so a
 * test sees just the calls of its own Draw. Draw takes the lives, the bombs, the graze count and
 * the difficulty, in that order, and the later tests vary these inputs while filtering the record
 * by call name or by row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform.h"
#include "presentation/SideBoard.h"

namespace {

const std::string kMark = "\x81\x9c";  // ●

class SideBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec::Reset();
        board.Load();
        rec::ClearCalls();
    }
    // Tells the two rows of marks apart by their y alone, the second recorded number: 160 for
    // lives, 210 for bombs. The calls keep their drawing order, so index i is the i-th mark from
    // the left.
    std::vector<rec::Call> Marks(int y) {
        std::vector<rec::Call> out;
        for (const rec::Call& c : rec::CallsNamed("DrawTextDefaultFont"))
            if (c.num[1] == y) out.push_back(c);
        return out;
    }
    SideBoard board;
};

// Builds its own board because the fixture has already cleared the calls that Load made.
TEST(SideBoardLoad, PictureThenFont) {
    rec::Reset();
    SideBoard board;
    board.Load();
    ASSERT_EQ(rec::Calls().size(), 2u);
    EXPECT_EQ(rec::Calls()[0].op, "LoadImageFile");
    EXPECT_EQ(rec::Calls()[0].text, "./dat/img/board/20.png");
    EXPECT_EQ(rec::Calls()[1].op, "CreateTextFont");
    EXPECT_EQ(rec::Calls()[1].text, "\x83\x81\x83\x43\x83\x8a\x83I");  // メイリオ
    EXPECT_EQ(rec::Calls()[1].num, std::vector<double>({double(board.boardFont), 30, 2, 3}));
    EXPECT_EQ(board.boardImage, rec::HandleFor("./dat/img/board/20.png"));
}

TEST_F(SideBoardTest, DrawsEverythingInOrder) {
    board.Draw(3, 2, 42, 1);
    const double white = MakeColor(255, 255, 255);
    const double red = MakeColor(230, 10, 10);
    const double blue = MakeColor(10, 10, 230);
    const double frame = MakeColor(0, 64, 128);
    const double font = board.boardFont;
    struct Want {
        std::string op;
        std::vector<double> num;
        std::string text;
    };
    const std::vector<Want> want = {
        {"DrawImageAt", {672, 0, double(board.boardImage), 0}, ""},
        {"DrawTextWithFont", {722, 150, white, font, 0, 0}, "Player"},
        {"DrawTextWithFont", {722, 200, white, font, 0, 0}, "Bomb"},
        {"DrawTextDefaultFont", {842, 160, red, 0}, kMark},
        {"DrawTextDefaultFont", {862, 160, red, 0}, kMark},
        {"DrawTextDefaultFont", {882, 160, red, 0}, kMark},
        {"DrawTextDefaultFont", {842, 210, blue, 0}, kMark},
        {"DrawTextDefaultFont", {862, 210, blue, 0}, kMark},
        {"DrawTextFormatted", {722, 250, white, font}, "Graze   42"},
        {"DrawTextWithFont", {722, 350, white, font, 0, 0}, "Normal"},
        {"DrawLineSegment", {46, 30, 626, 30, frame, 1}, ""},
        {"DrawLineSegment", {46, 30, 46, 690, frame, 1}, ""},
        {"DrawLineSegment", {626, 30, 626, 690, frame, 1}, ""},
        {"DrawLineSegment", {46, 690, 626, 690, frame, 1}, ""},
    };
    const std::vector<rec::Call>& calls = rec::Calls();
    // Must stop the test on a mismatch, since the loop below indexes both lists by the size of
    // want.
    ASSERT_EQ(calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].op, want[i].op);
        EXPECT_EQ(calls[i].num, want[i].num);
        EXPECT_EQ(calls[i].text, want[i].text);
    }
}

TEST_F(SideBoardTest, MarksShowTheCountsAndNothingBelowOne) {
    struct Case {
        int32_t lives;
        int32_t bombs;
        size_t lifeMarks;
        size_t bombMarks;
    };
    // The rows are independent: with -1 lives and 2 bombs the life row is empty and the bomb row
    // still has both marks. Five bombs run from x 842 to 922, 20 apart.
    const Case cases[] = {{3, 2, 3, 2}, {0, 0, 0, 0}, {-1, 2, 0, 2}, {1, 5, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        rec::ClearCalls();
        board.Draw(c.lives, c.bombs, 0, 0);
        std::vector<rec::Call> lives = Marks(160);
        std::vector<rec::Call> bombs = Marks(210);
        ASSERT_EQ(lives.size(), c.lifeMarks);
        ASSERT_EQ(bombs.size(), c.bombMarks);
        for (size_t i = 0; i < bombs.size(); ++i) EXPECT_EQ(bombs[i].num[0], 842.0 + 20.0 * i);
        EXPECT_EQ(rec::CallsNamed("DrawTextWithFont").size(), 3u);  // the labels stay
    }
}

// The number is padded to four places after one space, so 42 gets three spaces in all; 12345
// widens the text and loses no digit.
TEST_F(SideBoardTest, GrazeCountIsRightAlignedInFourCharacters) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Graze    0"}, {42, "Graze   42"}, {9999, "Graze 9999"}, {12345, "Graze 12345"}};
    for (const auto& [count, text] : cases) {
        rec::ClearCalls();
        board.Draw(3, 2, count, 0);
        std::vector<rec::Call> lines = rec::CallsNamed("DrawTextFormatted");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, text);
    }
}

TEST_F(SideBoardTest, DifficultyNameWithHardForAnyOtherValue) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Easy"}, {1, "Normal"}, {2, "Hard"}, {3, "Hard"}, {-1, "Hard"}};
    for (const auto& [difficulty, name] : cases) {
        rec::ClearCalls();
        board.Draw(3, 2, 0, difficulty);
        std::vector<rec::Call> texts = rec::CallsNamed("DrawTextWithFont");
        ASSERT_EQ(texts.size(), 3u);
        // The name is the third text in this font, after the two row labels.
        EXPECT_EQ(texts[2].text, name);
        EXPECT_EQ(texts[2].num[1], 350.0);
    }
}

}  // namespace
