#include "presentation/DialogueBox.h"

#include <cstdio>

#include "app/Keyboard.h"
#include "app/Pad.h"
#include "platform.h"

namespace {

constexpr const char* kFacePaths[DialogueBox::kFaces] = {
    "./dat/img/char/face/shibuki.png", "./dat/img/char/face/shunmin.png", "./dat/img/char/face/kamin.png",
    "./dat/img/char/face/akikaze.png", "./dat/img/char/face/toumin.png",
};
constexpr char kGothic[] =
    "\x82l\x82r \x83S\x83V\x83"
    "b\x83N";  // ＭＳ ゴシック
constexpr int kLeftX = -54;
constexpr int kRightX = 286;
constexpr int kPortraitY = 200;
constexpr int kTextX = 50;
constexpr int kTextY = 600;
constexpr int kListenerAlpha = 128;
constexpr int kSkipEvery = 5;  // left Control held reads a record every fifth frame: 12 a second

bool IsLeadByte(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
}

// A two-byte character whose second byte was cut off with the rest of an overlong line goes
// too, so the line never ends in half a character.
void DropSplitCharacter(char* text, int length) {
    int at = 0;
    while (at < length) at += IsLeadByte(text[at]) ? 2 : 1;
    if (at > length) text[length - 1] = '\0';
}

}  // namespace

void DialogueBox::Load() {
    font = CreateTextFont(kGothic, 24, 2, 3, -1, -1, 0, -1);
    for (int i = 0; i < kFaces; ++i) faces[i] = LoadImageFile(kFacePaths[i], 0);
}

void DialogueBox::Begin(const char* scriptPath) {
    CloseScript();
    active = true;
    mode = kNoLineYet;
    std::snprintf(scriptName, sizeof scriptName, "%s", scriptPath);
    scriptFile = OpenDataFile(scriptPath, 0);
}

void DialogueBox::CloseScript() {
    if (scriptFile != 0) CloseDataFile(scriptFile);
    scriptFile = 0;
}

// With nothing more to read the conversation ends as a closing record would end it, so a
// missing or damaged script never keeps the battle from beginning.
int32_t DialogueBox::Update() {
    if (!active) return 0;
    if (Advancing() && !ReadRecord()) mode = -1;
    if (mode < 0) {
        active = false;
        return 0;
    }
    Draw();
    return 0;
}

bool DialogueBox::Advancing() const {
    return Pad::Instance().Pressed(PadButton::Shot) ||
           Keyboard::Instance().HeldFrames(kKeyLeftControl) % kSkipEvery == 1;
}

// One record: "%d,%d," and the rest of its line. Text beyond kLineBytes is dropped with the
// rest of the line, so the next record still starts on the next line.
int DialogueBox::ScanRecord(int32_t file, int& nextMode, int& nextFace, char* line) {
    int scanned = ScanDataFile(file, "%d,%d,", &nextMode, &nextFace);
    if (scanned != 2) return scanned;
    int kept = ReadDataLine(line, kLineBytes + 1, file);
    if (kept < 0) kept = 0;  // the script's last line, without text or line break
    line[kept] = '\0';
    DropSplitCharacter(line, kept);
    return scanned;
}

bool DialogueBox::ReadRecord() {
    int nextMode = 0;
    int nextFace = 0;
    int scanned = ScanRecord(scriptFile, nextMode, nextFace, text);
    if (scanned != 2) {
        if (scriptFile != 0)  // a script that did not open has been reported already
            std::fprintf(stderr, "kiritou: the conversation script %s %s\n", scriptName,
                         scanned < 0 ? "ends without its closing record"
                                     : "has a record that cannot be read; the conversation ends there");
        return false;
    }
    mode = nextMode;
    face = nextFace;
    return true;
}

void DialogueBox::PrepareLines(const char* scriptPath) const {
    int32_t file = platform_hooks::OpenDataFileQuietly(scriptPath);
    if (file == 0) return;  // said when the battle opens it
    int lineMode = 0;
    int lineFace = 0;
    char line[kTextBytes] = {};
    while (ScanRecord(file, lineMode, lineFace, line) == 2 && lineMode >= 0)
        if (SpeakerColour(lineMode) != 0) platform_hooks::PrepareText(line, SpeakerColour(lineMode), font, 0);
    CloseDataFile(file);
}

uint32_t DialogueBox::SpeakerColour(int32_t mode) {
    if (mode == kRightSpeaks) return MakeColor(255, 100, 100);
    if (mode == kLeftSpeaks) return MakeColor(100, 100, 255);
    return 0;
}

// The listener first, half seen; the speaker over it.
void DialogueBox::Draw() const {
    switch (mode) {
        case kRightSpeaks:
            DrawPortraits(face, 0, kRightX, kLeftX);
            break;
        case kLeftSpeaks:
            DrawPortraits(0, face, kLeftX, kRightX);
            break;
        case kSilent:
            SetBlendMode(kBlendNone, 0);
            return;
        default:
            return;
    }
    DrawTextWithFont(kTextX, kTextY, text, SpeakerColour(mode), font, 0, 0);
}

// A portrait number outside the table shows no portrait.
void DialogueBox::DrawPortraits(int32_t speaker, int32_t listener, int speakerX, int listenerX) const {
    SetBlendMode(kBlendAlpha, kListenerAlpha);
    if (listener >= 0 && listener < kFaces) DrawImageAt(listenerX, kPortraitY, faces[listener], 1);
    SetBlendMode(kBlendNone, 0);
    if (speaker >= 0 && speaker < kFaces) DrawImageAt(speakerX, kPortraitY, faces[speaker], 1);
}
