/*
 * Turns a fixed table of conversation lines into rows of mode, face and CP932 text. The rows
 * gather in one string, which goes to Output only after the last line has passed its checks; a
 * failure before that ends the program with nothing handed over.
 */
#include "Script.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formats/Cp932.h"

namespace assetgen {

namespace {

struct Line {
    int mode;  // 1 the spirit speaks, 2 the heroine speaks
    int face;  // the spirit's portrait: 1 spring, 2 summer, 3 autumn, 4 winter
    const char* text;
};

// She names each season as she goes, and her portrait follows the season.
const Line kLines[] = {
    {2, 1, "霧の夜に灯りがひとつ……あれは何？"},
    {1, 1, "すぅ……すぅ……むにゃ……。"},
    {2, 1, "ちょっと、そこで寝ているあなた！"},
    {1, 1, "ん……春眠、暁を覚えず……まだ春でしょ？"},
    {2, 1, "この霧、あなたの仕業ね。灯りが迷ってる。"},
    {1, 2, "夏は暑いから、木陰でお昼寝……。"},
    {1, 3, "秋は夜長だから、ぐっすり眠るの……。"},
    {1, 4, "冬はもちろん、冬眠よ……。"},
    {2, 4, "一年中寝てるじゃない！"},
    {1, 1, "眠りを邪魔する人には……弾幕の夢を。"},
    {2, 1, "望むところ！霧ごと晴らしてあげる！"},
    {1, 1, "おやすみなさい……いい夢を、ね。"},
};

// Returns only on success, so callers need no error check.
std::string ToCp932(const char* utf8) {
    Cp932 converter(Cp932::Way::FromUtf8);
    if (!converter.Works()) {
        std::fprintf(stderr, "assetgen: no CP932 converter\n");
        std::exit(1);
    }
    std::string out;
    if (!converter.Convert(utf8, std::strlen(utf8), out, false)) {
        std::fprintf(stderr, "assetgen: cannot convert \"%s\" to CP932\n", utf8);
        std::exit(1);
    }
    return out;
}

}  // namespace

void MakeScript(Output& out) {
    std::string file;
    for (const Line& l : kLines) {
        std::string text = ToCp932(l.text);
        // Measured after conversion: a full-width character is two bytes in CP932, so 49 of them
        // just fit.
        if (text.size() > 98) {
            std::fprintf(stderr, "assetgen: script line too long (%zu bytes): %s\n", text.size(), l.text);
            std::exit(1);
        }
        // Nothing is escaped, so a line break inside a text would split its row.
        file += std::to_string(l.mode) + "," + std::to_string(l.face) + "," + text + "\r\n";
    }
    // The closing row has mode -1, which no spoken line uses.
    file += "-1,0,\r\n";
    out.Bytes(std::vector<unsigned char>(file.begin(), file.end()), "text/minmin.txt");
}

}  // namespace assetgen
