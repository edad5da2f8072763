/*
 * Builds each frame's JSON object in one reused string and hands it to the file with a single
 * fwrite. Between frames the observer hooks collect random draws and sounds in two side buffers,
 * already as JSON text, which WriteFrame copies into the line and then empties. The small append
 * methods share needComma: a finished value sets it, a key or an opening bracket clears it, and
 * Comma reads it before the next piece. WriteFrame returns nothing, so a failed write shows only
 * in the result of Close.
 */
#include "TraceWriter.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstring>

#include "engine/Boss.h"
#include "player/Player.h"
#include "presentation/DialogueBox.h"

namespace {

// Room for a frame with a crowded field; the buffers grow once if a frame needs more.
constexpr size_t kLineReserve = 1 << 20;
constexpr size_t kEventReserve = 1 << 12;

}  // namespace

// The result of Close is lost here, so a caller that must know whether the trace is whole calls
// Close itself first; the second call then finds no file.
TraceWriter::~TraceWriter() { Close(); }

// The first failure says why; later ones follow from it.
void TraceWriter::Fail() {
    // errno holds only until another library call changes it, so Fail has to come straight after
    // the call that failed.
    if (!failed) why = std::strerror(errno);
    failed = true;
}

bool TraceWriter::Open(const std::string& path, bool bullets, const std::vector<FrameWindow>& windows) {
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "kiritou-headless: cannot write the trace %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // Windows alone are enough to turn bullets on; BulletsOn then narrows them to those frames.
    withBullets = bullets || !windows.empty();
    bulletFrames = windows;
    line.reserve(kLineReserve);
    randoms.reserve(kEventReserve);
    sounds.reserve(kEventReserve);
    return true;
}

bool TraceWriter::Close() {
    if (!file) return !failed;
    // fclose flushes what stdio still buffers, so a full disk may show up only here.
    if (std::fclose(file) != 0) Fail();
    // Cleared even after a failed fclose, since the stream may not be used or closed again.
    file = nullptr;
    return !failed;
}

void TraceWriter::ObserveRandom(int max, int value, void* self) {
    static_cast<TraceWriter*>(self)->AddRandom(max, value);
}

void TraceWriter::ObserveSound(const char* path, void* self) { static_cast<TraceWriter*>(self)->AddSound(path); }

void TraceWriter::AddRandom(int max, int value) {
    // Two 32-bit ints take at most 11 characters each; with brackets, commas and the final zero
    // that is 27 bytes.
    char pair[32];
    // The comma leads every pair but the first: draws (10, 3) and (5, 0) give [10,3],[5,0].
    int n = std::snprintf(pair, sizeof pair, "%s[%d,%d]", randoms.empty() ? "" : ",", max, value);
    randoms.append(pair, static_cast<size_t>(n));
}

void TraceWriter::AddSound(const char* path) {
    if (!sounds.empty()) sounds.push_back(',');
    String(sounds, path);
}

void TraceWriter::WriteFrame(int frame, int32_t screen, const Player* player, const Boss* boss,
                             const DialogueBox* dialogue) {
    if (!file) return;
    line.clear();
    needComma = false;
    Begin('{');
    Key("f"), Int(frame);
    Key("screen"), Int(screen);
    Key("rand"), List(randoms);
    Key("snd"), List(sounds);
    if (player) WritePlayer(*player);
    if (boss) WriteBoss(*boss);
    if (dialogue) WriteDialogue(*dialogue);
    if (boss && BulletsOn(frame)) WriteBullets(*boss), WriteLasers(*boss), WriteFamiliars(*boss);
    End('}');
    line.push_back('\n');
    // A short count means part of the line is missing; the pending draws and sounds are dropped
    // all the same, so they never slip into a later frame's line.
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) Fail();
    randoms.clear();
    sounds.clear();
}

bool TraceWriter::BulletsOn(int frame) const {
    if (!withBullets) return false;
    if (bulletFrames.empty()) return true;
    // Windows may overlap or come in any order, as one match is enough: 5 to 5 and 10 to 12 select
    // frames 5, 10, 11 and 12.
    for (const FrameWindow& w : bulletFrames)
        if (frame >= w.first && frame <= w.last) return true;
    return false;
}

void TraceWriter::WritePlayer(const Player& p) {
    int shots = 0;
    for (int i = 0; i < Player::kShotCount; ++i)
        if (p.shots[i].active > 0) ++shots;
    Key("player"), Begin('{');
    Key("x"), Float(p.x);
    Key("y"), Float(p.y);
    Key("state"), Int(static_cast<int32_t>(p.state));
    Key("lives"), Int(p.lives);
    Key("bombs"), Int(p.bombs);
    Key("beamOn"), Bool(p.beamOn);
    Key("invincibleTimer"), Int(p.invincibleTimer);
    Key("lockTimer"), Int(p.lockTimer);
    Key("shots"), Int(shots);
    End('}');
}

void TraceWriter::WriteBoss(const Boss& b) {
    Key("boss"), Begin('{');
    Key("x"), Float(b.x);
    Key("y"), Float(b.y);
    Key("phase"), Int(static_cast<int32_t>(b.phase));
    Key("timer"), Int(b.timer);
    Key("timeLeft"), Int(b.timeLeft);
    Key("hp"), Int(b.hp);
    Key("maxHp"), Int(b.maxHp);
    Key("attackIndex"), Int(b.attackIndex);
    Key("costume"), Int(b.costume);
    Key("grazeCount"), Int(b.grazeCount);
    Key("exitSignal"), Int(b.exitSignal);
    Key("spellTexture"), Int(b.spellTexture);
    Key("moveMode"), Int(b.moveMode);
    Key("exitMode"), Int(b.exitMode);
    End('}');
}

void TraceWriter::WriteDialogue(const DialogueBox& d) {
    Key("dialogue"), Begin('{');
    Key("active"), Bool(d.active);
    Key("mode"), Int(d.mode);
    Key("face"), Int(d.face);
    End('}');
}

void TraceWriter::WriteBullets(const Boss& boss) {
    Key("bullets"), Begin('[');
    for (int i = 0; i < BulletPool::kSize; ++i) {
        const Bullet& b = boss.bullets[i];
        // Free slots are skipped, so the slot index leads each row to tell which bullet it is. The
        // values have no keys: their order is the format.
        if (static_cast<int32_t>(BulletState(b.state)) <= 0) continue;
        Begin('[');
        Int(i), Int(static_cast<int32_t>(BulletState(b.state))), Int(b.kind), Int(b.colour);
        Float(b.x), Float(b.y), Float(b.angle), Float(b.speed), Float(b.vx), Float(b.vy);
        Int(b.age), Int(b.tag), Int(b.graceFrames);
        End(']');
    }
    End(']');
}

void TraceWriter::WriteLasers(const Boss& boss) {
    Key("lasers"), Begin('[');
    for (int i = 0; i < Boss::kLaserCount; ++i) {
        const Laser& l = boss.lasers[i];
        if (l.state <= 0) continue;
        Begin('[');
        Int(i), Int(l.state), Int(l.age);
        Float(l.angle), Float(l.length), Float(l.halfWidth), Float(l.hitScale), Float(l.rootX), Float(l.rootY);
        End(']');
    }
    End(']');
}

void TraceWriter::WriteFamiliars(const Boss& boss) {
    Key("familiars"), Begin('[');
    for (int i = 0; i < Boss::kFamiliarCount; ++i) {
        const Familiar& m = boss.familiars[i];
        if (m.state <= 0) continue;
        Begin('[');
        Int(i), Int(m.state), Int(m.image), Float(m.x), Float(m.y), Int(m.hp);
        End(']');
    }
    End(']');
}

// Leaves needComma false so that the value follows its colon directly: after f with 7, the next
// key makes {"f":7,"screen":.
void TraceWriter::Key(const char* name) {
    Comma();
    String(line, name);
    line.push_back(':');
    needComma = false;
}

void TraceWriter::Int(int64_t value) {
    Comma();
    char text[24];
    int n = std::snprintf(text, sizeof text, "%" PRId64, value);
    line.append(text, static_cast<size_t>(n));
    needComma = true;
}

// "%.9g" reads back as the same float; JSON has no NaN or infinity, so they become null.
void TraceWriter::Float(float value) {
    Comma();
    char text[32];
    // Nine significant digits are enough for any float: 0.1f is written as 0.100000001.
    int n = std::isfinite(value) ? std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value))
                                 : std::snprintf(text, sizeof text, "null");
    line.append(text, static_cast<size_t>(n));
    needComma = true;
}

void TraceWriter::Bool(bool value) {
    Comma();
    line.append(value ? "true" : "false");
    needComma = true;
}

// Leaves needComma alone, because it also fills the sounds buffer, where AddSound places the
// commas.
void TraceWriter::String(std::string& out, const char* text) {
    out.push_back('"');
    for (const char* c = text; *c; ++c) {
        // Where char is signed, a UTF-8 byte from 0x80 up would be negative and pass for a control
        // character; unsigned, it is copied unchanged.
        unsigned char u = static_cast<unsigned char>(*c);
        if (u == '"' || u == '\\') {
            out.push_back('\\');
            out.push_back(*c);
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out.append(escaped);
        } else {
            out.push_back(*c);
        }
    }
    out.push_back('"');
}

void TraceWriter::List(const std::string& items) {
    Begin('[');
    line.append(items);
    End(']');
}

void TraceWriter::Begin(char bracket) {
    Comma();
    line.push_back(bracket);
    needComma = false;
}

// Needs no Comma, so an empty list closes as []; the closed bracket counts as a value, and
// whatever follows it gets a comma.
void TraceWriter::End(char bracket) {
    line.push_back(bracket);
    needComma = true;
}

void TraceWriter::Comma() {
    if (needComma) line.push_back(',');
}
