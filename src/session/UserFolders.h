// Where the player's files go, as a Linux desktop expects: replays under the data folder
// ($XDG_DATA_HOME, by default ~/.local/share), screenshots in the pictures folder
// ($XDG_PICTURES_DIR, from the environment or the desktop's user-dirs.dirs).
#pragma once

#include <string>

class UserFolders {
public:
    // $XDG_DATA_HOME/kiritou/replays, or ~/.local/share/kiritou/replays; empty when there is
    // no home to put it in.
    static std::string Replays();
    // The card history and clear records: records.ini beside the replays' folder.
    static std::string Records();
    // $XDG_DATA_HOME/kiritou, or ~/.local/share/kiritou; empty when there is no home.
    static std::string Data();
    // $XDG_PICTURES_DIR, or ~/Pictures/kiritou; empty when there is no home.
    static std::string Screenshots();
    // The pictures folder that a user-dirs.dirs file names (XDG_PICTURES_DIR="$HOME/..." or an
    // absolute path), or empty.
    static std::string PicturesIn(const std::string& userDirsText, const std::string& home);
};
