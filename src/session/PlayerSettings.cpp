/*
 * Keeps a table of two key slots per action and one of a button per pad action, and turns the keys
 * physically down into the codes the game reads. The two binding methods swap instead of
 * overwriting, so a table with no duplicates stays that way. The two checks test the same rule on
 * a whole table, and GameKeys reads the key table for each snapshot of the keyboard.
 */
#include "PlayerSettings.h"

#include <cstring>

#include "KeyNames.h"

namespace {

constexpr int kKeyEscape = 1;
constexpr int kKeyEnter = 28;
constexpr int kKeyP = 25;
constexpr int kKeyF11 = 87;
constexpr int kKeyF12 = 88;
constexpr int kKeyPause = 197;

struct ActionInfo {
    const char* name;
    int code;
    int second;  // a second key the game itself reads for the action, else 0
};

// Indexed by PlayerSettings::Action, so the rows must keep that enum's order.
constexpr ActionInfo kActions[PlayerSettings::kActionCount] = {
    {"left", 203, 0}, {"up", 200, 0},  {"right", 205, 0},        {"down", 208, 0}, {"shot", 44, kKeyEnter},
    {"bomb", 45, 0},  {"slow", 42, 0}, {"abort", kKeyEscape, 0}, {"skip", 29, 0},
};

constexpr const char* kPadActions[PlayerSettings::kPadActionCount] = {"shot", "bomb", "slow", "abort", "menu"};
// A, B, left shoulder, Start and Back: the README's layout.
constexpr int kDefaultButtons[PlayerSettings::kPadActionCount] = {0, 1, 9, 6, 4};

}  // namespace

PlayerSettings::PlayerSettings() { DefaultControls(); }

void PlayerSettings::DefaultControls() {
    for (int a = 0; a < kActionCount; ++a) {
        keys[a][0] = kActions[a].code;
        keys[a][1] = kActions[a].second;
    }
    for (int p = 0; p < kPadActionCount; ++p) padButtons[p] = kDefaultButtons[p];
    deadZone = 25;
}

bool PlayerSettings::Bindable(int code) {
    if (code == kKeyP || code == kKeyPause || code == kKeyF11 || code == kKeyF12) return false;
    return KeyNames::OfKey(code) != nullptr;
}

PlayerSettings::Bind PlayerSettings::BindKey(int action, int slot, int code) {
    if (action < 0 || action >= kActionCount || slot < 0 || slot >= kKeysPerAction || !Bindable(code))
        return Bind::Refused;
    int& here = keys[action][slot];
    if (here == code) return Bind::Unchanged;
    // The scan also passes over the slot itself, which cannot match because an equal code has
    // already returned Unchanged.
    for (auto& other : keys)
        for (int& key : other)
            if (key == code) {
                // The old key is handed over before this slot is overwritten, or both slots would
                // end up with the new code. From the defaults, giving Bomb key 44 leaves Bomb on
                // 44 and Shot on 45; had this slot been empty, the other would become empty.
                key = here;
                here = code;
                return Bind::Swapped;
            }
    here = code;
    return Bind::Bound;
}

PlayerSettings::Bind PlayerSettings::BindButton(int padAction, int button) {
    if (padAction < 0 || padAction >= kPadActionCount || !KeyNames::OfButton(button)) return Bind::Refused;
    int& here = padButtons[padAction];
    if (here == button) return Bind::Unchanged;
    for (int& other : padButtons)
        if (other == button) {
            other = here;
            here = button;
            return Bind::Swapped;
        }
    here = button;
    return Bind::Bound;
}

bool PlayerSettings::KeysSound() const {
    bool seen[256] = {};
    for (const auto& action : keys)
        for (int key : action) {
            // Empty slots may repeat, so 0 is left out of the duplicate test.
            if (key == 0) continue;
            // The range is tested first because the key then indexes seen.
            if (key < 0 || key > 255 || seen[key] || !Bindable(key)) return false;
            seen[key] = true;
        }
    return true;
}

bool PlayerSettings::ButtonsSound() const {
    bool seen[KeyNames::kButtonCount] = {};
    for (int button : padButtons) {
        if (!KeyNames::OfButton(button) || seen[button]) return false;
        seen[button] = true;
    }
    return true;
}

void PlayerSettings::GameKeys(const char* live, char* game) const {
    std::memset(game, 0, 256);
    for (int a = 0; a < kActionCount; ++a)
        for (int key : keys[a]) {
            // Code 0 marks an empty slot, and the upper bound keeps the index inside the 256
            // entries.
            if (key <= 0 || key > 255 || !live[key]) continue;
            // A key the game reads for this action itself keeps its own code, so Enter stays
            // Enter under Shot.
            const bool own = key == kActions[a].code || key == kActions[a].second;
            // With Left bound to 30, holding 30 sets 203. Enter (28) under Shot sets 28, but bound
            // to Bomb it sets 45.
            game[own ? key : kActions[a].code] = 1;
        }
}

// This and the two lookups below do not check the index, so callers must pass a valid action.
int PlayerSettings::OwnCode(int action) { return kActions[action].code; }
const char* PlayerSettings::ActionName(int action) { return kActions[action].name; }
const char* PlayerSettings::PadActionName(int action) { return kPadActions[action]; }
