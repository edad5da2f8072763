/*
 * Keeps a cursor and a scrolling window over the list of replays, and draws them as a table. Open
 * hands in the list, Step applies one turn of input, and Draw shows the state that Step left. Step
 * neither plays nor moves a file: it returns an outcome, and the caller acts on the entry Chosen
 * gives. The note under the table belongs to the chosen row and is cleared when the cursor moves.
 */
#include "ReplayMenu.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "CardRecords.h"
#include "PanelLook.h"
#include "platform.h"

namespace {

using panel::Grey;
using panel::kDifficulties;
using panel::kShots;
using panel::White;

// The columns' left edges: each leaves room for its longest word ("Normal forward", "game
// over", "59:59") in the row font, and the kept mark ends inside the panel's right edge.
constexpr int kWhenX = 128;
constexpr int kTimeX = 284;  // the time apart from the date: the font's space is wide
constexpr int kPlayedX = 366;
constexpr int kSlotX = 568;
constexpr int kEndedX = 608;
constexpr int kLengthX = 758;
constexpr int kKeptX = 836;

}  // namespace

// The cursor and window go back to the top, since their old places may lie beyond the end of the
// new list.
void ReplayMenu::Open(std::vector<ReplayList::Entry> listed) {
    entries = std::move(listed);
    cursor = 0;
    top = 0;
    note.clear();
}

// Null for an empty list. The pointer leads into `entries`, so it must not be used after the next
// Open.
const ReplayList::Entry* ReplayMenu::Chosen() const {
    return cursor >= 0 && cursor < static_cast<int>(entries.size()) ? &entries[static_cast<size_t>(cursor)] : nullptr;
}

ReplayMenu::Outcome ReplayMenu::Step(const Input& in) {
    const int rows = static_cast<int>(entries.size());
    // Going back wins over any other key of the same turn.
    if (in.menu.back) return Outcome::Leave;
    if (in.menu.up && cursor > 0) --cursor, note.clear();
    if (in.menu.down && cursor < rows - 1) ++cursor, note.clear();
    // The window moves just far enough to hold the cursor: with 12 rows shown from 0, stepping to
    // row 12 makes the top 1.
    if (cursor < top) top = cursor;
    if (cursor >= top + kRowsShown) top = cursor - kRowsShown + 1;
    const ReplayList::Entry* e = Chosen();
    if (!e) return Outcome::Stay;
    // A replay that cannot be watched only sets the note and falls through, so the keep key still
    // works on it.
    if (in.menu.decide) {
        if (e->playable) return Outcome::Watch;
        note = "This file cannot be watched: " + e->problem;
    }
    if (in.keep) {
        if (e->kept) {
            note = "Kept already";
            return Outcome::Stay;
        }
        return Outcome::Keep;
    }
    return Outcome::Stay;
}

// Columns left empty here are drawn as empty text.
ReplayMenu::Cells ReplayMenu::Row(const ReplayList::Entry& e) {
    Cells cells;
    // Sixteen characters are the date and time without the seconds, "2025-01-31 21:05"; a file's
    // name is cut to the same width.
    cells.when = e.when.empty() ? e.name.substr(0, 16) : e.when.substr(0, 16);
    cells.kept = e.kept;
    // The header and frames of such an entry were never filled in, so the reason stands in the
    // played column and the rest stays empty.
    if (!e.playable) {
        cells.played = ReplayList::EndingShown(e);
        return cells;
    }
    // The difficulty needs no test of its own, as ReplayList sets it together with the shot type;
    // -1 must not reach these tables.
    cells.played = e.shotType >= 0 ? std::string(kDifficulties[e.difficulty]) + " " + kShots[e.shotType]
                                   : std::string("battle");
    cells.slot = std::to_string(e.header.attackSlot);
    cells.ended = ReplayList::EndingShown(e);
    char length[32];
    // At 60 frames a second, 5234 frames are 87 whole seconds, shown as "1:27". Minutes are not
    // carried into hours.
    const int seconds = e.frames / 60;
    std::snprintf(length, sizeof length, "%d:%02d", seconds / 60, seconds % 60);
    cells.length = length;
    return cells;
}

void ReplayMenu::Draw(PlayerMenu& fonts) const {
    // Comes before the font handles are asked for below.
    fonts.MakeFonts();
    PlayerMenu::DrawBackdrop();
    const int32_t big = fonts.BigFont(), row = fonts.RowFont(), small = fonts.SmallFont();
    DrawTextWithFont(120, 56, "Replays", White(), big, 0, 0);
    DrawTextWithFont(120, 116, "\x83\x8a\x83\x76\x83\x8c\x83\x43", Grey(180), small, 0, 0);  // リプレイ
    if (entries.empty())
        DrawTextWithFont(120, 170, "No replays yet", Grey(150), row, 0, 0);
    else {
        const Colour heading = Grey(120);
        DrawTextWithFont(kWhenX, 138, "date", heading, small, 0, 0);
        DrawTextWithFont(kPlayedX, 138, "played", heading, small, 0, 0);
        DrawTextWithFont(kSlotX, 138, "slot", heading, small, 0, 0);
        DrawTextWithFont(kEndedX, 138, "ended", heading, small, 0, 0);
        DrawTextWithFont(kLengthX, 138, "length", heading, small, 0, 0);
    }
    // The last window may be short, and an empty list gives 0, so the loop draws nothing.
    const int shown = std::min(static_cast<int>(entries.size()) - top, kRowsShown);
    for (int i = 0; i < shown; ++i) {
        const ReplayList::Entry& e = entries[static_cast<size_t>(top) + static_cast<size_t>(i)];
        const bool chosen = top + i == cursor;
        // The colour of an unplayable row wins over that of the chosen one, so there only the mark
        // at the left shows the cursor.
        const Colour colour = !e.playable ? MakeColor(200, 120, 120) : (chosen ? White() : Grey(150));
        if (chosen) DrawTextWithFont(100, 160 + 38 * i, "\x81\x84", White(), row, 0, 0);  // ＞
        const Cells cells = Row(e);
        const int y = 160 + 38 * i;
        // The date and the time are drawn in separate columns, split at the first space. A name
        // without a space goes whole into the date column.
        const size_t space = cells.when.find(' ');
        DrawTextWithFont(kWhenX, y, cells.when.substr(0, space).c_str(), colour, row, 0, 0);
        if (space != std::string::npos) DrawTextWithFont(kTimeX, y, cells.when.c_str() + space + 1, colour, row, 0, 0);
        DrawTextWithFont(kPlayedX, y, cells.played.c_str(), colour, row, 0, 0);
        DrawTextWithFont(kSlotX, y, cells.slot.c_str(), colour, row, 0, 0);
        DrawTextWithFont(kEndedX, y, cells.ended.c_str(), colour, row, 0, 0);
        DrawTextWithFont(kLengthX, y, cells.length.c_str(), colour, row, 0, 0);
        if (cells.kept) DrawTextWithFont(kKeptX, y + 6, "kept", colour, small, 0, 0);
    }
    if (!note.empty()) DrawTextWithFont(120, 620, note.c_str(), MakeColor(255, 200, 120), small, 0, 0);
    DrawTextWithFont(120, 650, "\x81\xaa\x81\xab choose    Z watch    K keep    X back", Grey(150), small, 0, 0);
}
