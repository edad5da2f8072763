#pragma once

#include <cstdint>

// The conversation that opens every battle: a script read one record per advance, shown as
// two portraits, the speaker bright and the listener half seen, over a coloured line of text.
// While it runs the ship cannot shoot or bomb and the boss's attacks wait.
class DialogueBox {
public:
    // The first number of a record; any negative one ends the conversation, any value not
    // listed shows nothing.
    enum LineMode : int32_t { kRightSpeaks = 1, kLeftSpeaks = 2, kSilent = 3, kNoLineYet = 10 };
    static constexpr int kFaces = 5;
    static constexpr int kTextBytes = 100;
    static constexpr int kLineBytes = 98;  // the most of a record's text that is kept
    static constexpr const char* kScriptPath = "./dat/text/minmin.txt";
    static constexpr int kPathBytes = 256;  // of scriptName, the script as messages name it

    void Load();  // the font, then the five portraits
    // A battle starts: the script opened from its first record, nothing shown yet.
    void Begin(const char* scriptPath = kScriptPath);
    void CloseScript();  // the battle is left
    // One play frame: advances on a Shot press or every fifth frame of holding left Control,
    // then draws the current record. Returns 0.
    int32_t Update();
    // Hands every line the script will show, in its speaker's colour, to the platform to render
    // ahead (see platform_hooks::PrepareText); reads the script on a handle of its own.
    void PrepareLines(const char* scriptPath = kScriptPath) const;

    int32_t scriptFile = 0;
    bool active = false;
    int32_t font = -1;
    int32_t faces[kFaces] = {-1, -1, -1, -1, -1};  // [0] the heroine, always on the left
    int32_t mode = -1;
    int32_t face = 0;  // the right-hand portrait
    char text[kTextBytes] = {};
    char scriptName[kPathBytes] = {};

private:
    bool Advancing() const;
    bool ReadRecord();
    // One record: its mode, portrait and text (cut as ReadRecord keeps it) when the result,
    // ScanDataFile's, is 2.
    static int ScanRecord(int32_t file, int& nextMode, int& nextFace, char* line);
    static uint32_t SpeakerColour(int32_t mode);  // 0 for a record that shows no line
    void Draw() const;
    void DrawPortraits(int32_t speaker, int32_t listener, int speakerX, int listenerX) const;
};
