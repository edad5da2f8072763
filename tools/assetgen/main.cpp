// Generates every picture, sound, tune and the conversation script of the game under a dat/
// folder, the window icon as C++ source (and beside it the same icon as a .png file), and a
// contact sheet of all pictures.
// Usage: assetgen DAT_DIR CONTACT_SHEET_PNG ICON_CPP [PREVIEW_DIR]
// The output depends on nothing but this program: the same bytes on every run.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BulletSheets.h"
#include "Characters.h"
#include "ContactSheet.h"
#include "IconSource.h"
#include "Music.h"
#include "Output.h"
#include "Scenery.h"
#include "Script.h"
#include "Sounds.h"

using namespace assetgen;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: assetgen DAT_DIR CONTACT_SHEET_PNG ICON_CPP [PREVIEW_DIR]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::filesystem::create_directories(argv[1]);
    // Sound and music on a second thread while the pictures are drawn: two cores, two halves.
    Output audio(argv[1]);
    std::thread sound([&audio] {
        MakeMusic(audio);
        MakeSounds(audio);
    });
    Output out(argv[1]);
    MakeBulletSheets(out);
    MakeCharacters(out);
    MakeScenery(out);
    MakeScript(out);
    const std::vector<unsigned char> icon = WindowIconPng();
    WriteIconSource(icon, argv[3]);
    WriteIconPicture(icon, std::filesystem::path(argv[3]).replace_extension(".png").string());
    MakeParents(argv[2]);
    MakeContactSheet(out, argv[2]);
    if (argc > 4) {
        std::string dir = argv[4];
        std::filesystem::create_directories(dir);
        MakeContactSheet(out, dir + "/bullets.png", {"img/bullet/0", "img/bullet/1"});
        MakeContactSheet(out, dir + "/lasers.png", {"img/bullet/laser"});
        MakeContactSheet(out, dir + "/chars.png", {"img/char/"});
        MakeContactSheet(out, dir + "/back.png", {"img/back/", "img/board"});
    }
    sound.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "assetgen: done in %.2f s\n", seconds);
    return 0;
}
