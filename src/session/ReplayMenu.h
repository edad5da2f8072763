// The replays page of the player's menu: the saved replays newest first, a window of them at a
// time; Z watches the chosen one, K keeps it, X goes back. Worked a turn at a time like
// PlayerMenu, drawn on its panel.
#pragma once

#include <string>
#include <vector>

#include "PlayerMenu.h"
#include "ReplayList.h"

class ReplayMenu {
public:
    enum class Outcome { Stay, Watch, Keep, Leave };
    static constexpr int kRowsShown = 12;

    struct Input {
        PlayerMenu::Input menu;
        bool keep = false;  // K
    };

    void Open(std::vector<ReplayList::Entry> entries);
    Outcome Step(const Input& input);
    void Draw(PlayerMenu& fonts) const;
    // A word under the list: why the chosen one cannot be watched or kept.
    void SetNote(const std::string& text) { note = text; }

    const std::vector<ReplayList::Entry>& Entries() const { return entries; }
    int Cursor() const { return cursor; }
    const ReplayList::Entry* Chosen() const;
    const std::string& Note() const { return note; }

    // One row as the list shows it, a word per column: columns keep the longest row inside the
    // panel, where one line of text ran past its edge.
    struct Cells {
        std::string when;    // date and time to the minute, or the file's name
        std::string played;  // difficulty and shot, "battle" where the file does not say, or its problem
        std::string slot;
        std::string ended;
        std::string length;
        bool kept = false;
    };
    static Cells Row(const ReplayList::Entry& entry);

private:
    std::vector<ReplayList::Entry> entries;
    int cursor = 0;
    int top = 0;  // the first row shown
    std::string note;
};
