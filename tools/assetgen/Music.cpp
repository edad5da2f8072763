/*
 * Composes two tunes in code and stores them as looping MP3 files. An instrument function renders
 * one note or hit to mono samples, a loop buffer of fixed length mixes it in with wrap-around, and
 * the finished mix is echoed, freed of its offset, levelled, rotated and encoded. Melodies come
 * from a seeded generator walking over the chord list, so a change of seed, chords or order of
 * random draws changes the notes that follow. The echo has to come after the last note and before
 * the levelling, since it reads the whole mix and adds to it.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>

#include "Mp3.h"

namespace assetgen {

namespace {

// A triad built on its root: the third lies 3 semitones up in minor and 4 in major, the fifth 7 up
// in both, so Dm is 62, 65, 69.
struct Chord {
    int root = 62;  // midi
    bool minor = true;
    int Third() const { return root + (minor ? 3 : 4); }
    std::vector<int> Tones() const { return {root, Third(), root + 7}; }
};

constexpr Chord Dm{62, true}, Bb{58, false}, C{60, false}, A{57, false}, Gm{55, true}, F{53, false};

// A loop being filled: notes that ring past the end come round to the start.
class Loop {
public:
    Loop(size_t steps, size_t stepSamples)
        : step_(stepSamples), s_{Mono(steps * stepSamples), Mono(steps * stepSamples)} {}
    size_t StepSamples() const { return step_; }
    double StepSeconds() const { return static_cast<double>(step_) / kRate; }
    // step may be fractional but not negative, since it becomes an unsigned index before the wrap.
    // The pan runs from -1 (left) to 1 (right) at equal power: at 0 both gains are 0.707, whose
    // squares add up to 1, so a voice keeps its loudness wherever it is placed.
    void Add(double step, const Mono& voice, double gain, double pan) {
        const size_t n = s_.l.size();
        size_t at = static_cast<size_t>(std::llround(step * step_)) % n;
        const double gl = gain * std::cos((pan + 1) * M_PI / 4), gr = gain * std::sin((pan + 1) * M_PI / 4);
        for (size_t i = 0; i < voice.size(); ++i) {
            size_t k = (at + i) % n;
            s_.l[k] += static_cast<float>(voice[i] * gl);
            s_.r[k] += static_cast<float>(voice[i] * gr);
        }
    }
    // A ping-pong echo, run round the loop enough times to settle.
    void Echo(double leftSteps, double rightSteps, double feedback, double mix) {
        const size_t n = s_.l.size();
        const size_t dl = static_cast<size_t>(leftSteps * step_), dr = static_cast<size_t>(rightSteps * step_);
        Mono wl(n, 0), wr(n, 0);
        // The first pass starts from silent delay lines, so the head of the loop still lacks the
        // echoes of its tail. Each later pass overwrites the lines while reading what the pass
        // before left at the end, which brings those echoes round. The dry signal stays untouched
        // until all passes are done.
        for (int pass = 0; pass < 3; ++pass)
            for (size_t i = 0; i < n; ++i) {
                // n is added before the delay is taken off, to keep the unsigned index from
                // dropping below zero; a delay may therefore not be longer than the loop.
                size_t pl = (i + n - dl) % n, pr = (i + n - dr) % n;
                wl[i] = static_cast<float>(s_.r[pl] * 0.5 + wr[pl] * feedback);
                wr[i] = static_cast<float>(s_.l[pr] * 0.5 + wl[pr] * feedback);
            }
        for (size_t i = 0; i < n; ++i) {
            s_.l[i] += static_cast<float>(wl[i] * mix);
            s_.r[i] += static_cast<float>(wr[i] * mix);
        }
    }
    Stereo& out() { return s_; }

private:
    size_t step_;
    Stereo s_;
};

// Calls the function once per sample, in rising time from 0. The instruments rely on this: their
// lambdas hold phase, filter or noise state by reference and advance it one sample a call, so a
// skipped or repeated call would bend the pitch.
Mono Voice(double seconds, const std::function<double(double)>& at) {
    Mono m(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<float>(at(static_cast<double>(i) / kRate));
    return m;
}

// Full level up to length, then a straight fall to 0 over release: with length 2 and release 0.6,
// t = 2.3 gives 0.5. Callers render their note plus that same release, so the voice ends in
// silence and not in a click.
double Release(double t, double length, double release) {
    return t < length ? 1.0 : std::max(0.0, 1 - (t - length) / release);
}

// ---- instruments ----

Mono Koto(int midi, uint64_t seed, double ring = 1.6) {
    // The factor (ring - t) * 20 stays above 1 until the last 0.05 s and then pulls the string
    // down to zero, so that cutting the voice off at ring is not heard.
    KarplusString s(NoteHz(midi), 0.35, seed);
    OnePole lp(5000);
    return Voice(ring,
                 [&](double t) { return lp.Low(s.Next()) * Decay(t, ring * 1.4) * std::min(1.0, (ring - t) * 20); });
}

Mono Pad(const std::vector<int>& notes, double seconds) {
    // Two oscillators a note, 0.3 percent above and below its pitch, beat slowly against each
    // other and widen the sound. Phases count cycles, not radians, hence the step of hz / kRate.
    std::vector<double> phases(notes.size() * 2, 0);
    OnePole lp(900);
    return Voice(seconds + 0.6, [&](double t) {
        double v = 0;
        for (size_t i = 0; i < notes.size(); ++i) {
            double hz = NoteHz(notes[i]);
            phases[2 * i] += hz * 1.003 / kRate;
            phases[2 * i + 1] += hz * 0.997 / kRate;
            v += Saw(phases[2 * i]) + Saw(phases[2 * i + 1]);
        }
        double env = std::min(1.0, t / 0.35) * Release(t, seconds, 0.6);
        return lp.Low(v) * env * 0.25;
    });
}

Mono Flute(int midi, double seconds, uint64_t seed) {
    // The vibrato grows to its 0.6 percent over the first 0.4 s. Filtered noise an octave above
    // the note adds the breath to the two sines.
    Rng rng(seed);
    Svf breath;
    breath.Set(NoteHz(midi) * 2, 3);
    double phase = 0;
    return Voice(seconds + 0.25, [&](double t) {
        double vib = 1 + 0.006 * std::sin(2 * M_PI * 5.2 * t) * std::min(1.0, t / 0.4);
        phase += NoteHz(midi) * vib / kRate;
        breath.Step(rng.Range(-1, 1));
        double env = std::min(1.0, t / 0.08) * Release(t, seconds, 0.25);
        return env * (0.8 * Sine(phase) + 0.12 * Sine(2 * phase) + 0.15 * breath.band);
    });
}

Mono Lead(int midi, double seconds) {
    // The vibrato waits 0.15 s and is full at 0.35 s, so short notes stay straight and only held
    // ones waver.
    double phase = 0;
    Svf f;
    f.Set(2800, 1.2);
    return Voice(seconds + 0.12, [&](double t) {
        double vib = 1 + 0.01 * std::sin(2 * M_PI * 6 * t) * std::min(1.0, std::max(0.0, (t - 0.15) / 0.2));
        phase += NoteHz(midi) * vib / kRate;
        f.Step(0.6 * Pulse(phase, 0.3) + 0.4 * Saw(phase * 1.004));
        double env = std::min(1.0, t / 0.01) * (0.75 + 0.25 * Decay(t, 0.4)) * Release(t, seconds, 0.12);
        return env * f.low;
    });
}

Mono Bass(int midi, double seconds, bool bright) {
    double phase = 0;
    OnePole lp(bright ? 900 : 400);
    return Voice(seconds + 0.05, [&](double t) {
        phase += NoteHz(midi) / kRate;
        double raw = bright ? 0.6 * Saw(phase) + 0.5 * Sine(phase) : Sine(phase) + 0.3 * Triangle(phase);
        return lp.Low(raw) * Pluck(t, 0.004, seconds * 2.5) * Release(t, seconds, 0.05);
    });
}

Mono Bell(int midi, uint64_t) {
    // Frequency modulation: a modulator at 3.5 times the pitch puts overtones outside the harmonic
    // series, as struck metal has, and its decaying depth lets the tone grow purer as it rings.
    double c = 0, m = 0;
    return Voice(2.5, [&](double t) {
        c += NoteHz(midi) / kRate;
        m += NoteHz(midi) * 3.5 / kRate;
        return Pluck(t, 0.002, 2.2) * Sine(c + 0.3 * Decay(t, 0.6) * Sine(m));
    });
}

Mono Kick() {
    // The pitch falls from 155 Hz towards 45 Hz and is near 50 Hz after 0.1 s; that fast drop is
    // the thump.
    double phase = 0;
    return Voice(0.35, [&](double t) {
        phase += (45 + 110 * std::exp(-30 * t)) / kRate;
        return Sine(phase) * Pluck(t, 0.001, 0.3);
    });
}

Mono Snare(uint64_t seed) {
    Rng rng(seed);
    Svf f;
    f.Set(3200, 0.8);
    double phase = 0;
    return Voice(0.25, [&](double t) {
        phase += 190.0 / kRate;
        f.Step(rng.Range(-1, 1));
        return 0.7 * (f.band + 0.3 * f.high) * Decay(t, 0.18) + 0.5 * Sine(phase) * Decay(t, 0.07);
    });
}

Mono Hat(uint64_t seed, double length) {
    Rng rng(seed);
    Svf f;
    f.Set(8000, 1.0);
    return Voice(length, [&](double t) {
        f.Step(rng.Range(-1, 1));
        return f.high * Pluck(t, 0.0005, length * 0.8);
    });
}

Mono Taiko(uint64_t seed) {
    Rng rng(seed);
    OnePole lp(600);
    double phase = 0;
    return Voice(0.6, [&](double t) {
        phase += (70 + 40 * std::exp(-12 * t)) / kRate;
        return Sine(phase) * Pluck(t, 0.002, 0.5) + 0.3 * lp.Low(rng.Range(-1, 1)) * Decay(t, 0.08);
    });
}

Mono Block() {
    double phase = 0;
    return Voice(0.12, [&](double t) {
        phase += 1250.0 / kRate;
        return Sine(phase) * Pluck(t, 0.0005, 0.06);
    });
}

// ---- melody ----

struct Note {
    int step;    // from the start of the bar
    int length;  // steps
};

// Rhythm patterns of one bar in 16ths.
const std::vector<std::vector<Note>> kCalmRhythms = {
    {{0, 6}, {6, 2}, {8, 8}},
    {{0, 4}, {4, 4}, {8, 4}, {12, 4}},
    {{0, 12}, {12, 4}},
    {{0, 16}},
};
const std::vector<std::vector<Note>> kDrivingRhythms = {
    {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 2}, {14, 2}},
    {{0, 2}, {2, 2}, {4, 4}, {8, 3}, {11, 5}},
    {{0, 6}, {6, 2}, {8, 2}, {10, 2}, {12, 4}},
    {{0, 12}, {12, 2}, {14, 2}},
};

// The Japanese flavour: a five-note scale of D (D E F A B-flat) between the chord tones.
const int kKumoi[] = {2, 4, 5, 9, 10};

bool InKumoi(int midi) {
    // Adding 12 before the second remainder keeps the pitch class in 0..11 even for a negative
    // number.
    int pc = ((midi % 12) + 12) % 12;
    for (int k : kKumoi)
        if (k == pc) return true;
    return false;
}

int NearestChordTone(const Chord& c, int near, int low, int high) {
    // The strict comparison below lets the lower of two equally near tones win: for Dm and near =
    // 67, both 65 and 69 are 2 away and 65 is returned. With no chord tone between low and high,
    // near comes back unchanged.
    int best = near, bestD = 99;
    for (int m = low; m <= high; ++m) {
        int pc = ((m - c.root) % 12 + 12) % 12;
        if (pc != 0 && pc != (c.minor ? 3 : 4) && pc != 7) continue;
        int d = std::abs(m - near);
        if (d < bestD) best = m, bestD = d;
    }
    return best;
}

int ScaleStep(int from, int steps) {
    // Moves by notes of the scale, not semitones: from 69 two steps up pass 70 and end on 74, as
    // 71 to 73 are not in the scale. Zero steps return the start as it is.
    int m = from;
    int dir = steps > 0 ? 1 : -1;
    for (int k = 0; k != steps; k += dir) {
        do m += dir;
        while (!InKumoi(m));
    }
    return m;
}

struct Phrase {
    std::vector<std::pair<int, Note>> notes;  // midi, note with absolute step
};

// One phrase per group of bars: strong beats land on chord tones, the rest walk the scale.
Phrase Compose(const std::vector<Chord>& bars, const std::vector<std::vector<Note>>& rhythms,
               const std::vector<int>& rhythmOrder, int low, int high, uint64_t seed) {
    Rng rng(seed);
    Phrase p;
    int pitch = (low + high) / 2;
    for (size_t b = 0; b < bars.size(); ++b) {
        const auto& rhythm = rhythms[rhythmOrder[b % rhythmOrder.size()]];
        for (size_t i = 0; i < rhythm.size(); ++i) {
            const Note& n = rhythm[i];
            // Steps 0 and 8 are the strong ones. They jump to a chord tone within the range near
            // the last pitch, give or take 3 semitones, so the line follows the harmony without
            // losing its thread.
            bool strong = n.step % 8 == 0;
            if (strong) {
                pitch = NearestChordTone(bars[b], pitch + rng.Int(7) - 3, low, high);
            } else {
                // The draw gives -2..2, and 0 becomes 1 so that a weak note does not repeat the
                // one before by standing still. Within 3 semitones of either limit the move is
                // turned back inwards.
                int move = rng.Int(5) - 2;
                if (move == 0) move = 1;
                if (pitch > high - 3) move = -std::abs(move);
                if (pitch < low + 3) move = std::abs(move);
                pitch = ScaleStep(pitch, move);
            }
            // A scale step can span 4 semitones and two of them more, so the turn near the limits
            // does not by itself keep the pitch inside.
            pitch = std::clamp(pitch, low, high);
            p.notes.push_back({pitch, {static_cast<int>(b * 16 + n.step), n.length}});
        }
    }
    // Phrases end at rest on the chord's root.
    if (!p.notes.empty())
        p.notes.back().first = NearestChordTone({bars.back().root, bars.back().minor}, p.notes.back().first, low, high);
    // The last note was moved to the nearest tone of the last chord, be it root, third or fifth,
    // because a phrase may otherwise stop on a passing scale note.
    return p;
}

std::vector<Chord> Repeat(std::initializer_list<Chord> chords, int barsEach) {
    std::vector<Chord> out;
    for (const Chord& c : chords)
        for (int i = 0; i < barsEach; ++i) out.push_back(c);
    return out;
}

}  // namespace

Stereo MenuTune() {
    // 24 bars of 16 steps; 8064 samples a step is 82 beats a minute.
    const std::vector<Chord> bars = Repeat({Dm, Bb, Gm, A, Dm, F, C, A, Bb, C, Dm, A}, 2);
    Loop loop(bars.size() * 16, 8064);
    const double step = loop.StepSeconds();
    uint64_t seed = 100;
    for (size_t b = 0; b < bars.size(); ++b) {
        const Chord& c = bars[b];
        const double bar = b * 16.0;
        if (b % 2 == 0) {
            // The pad lasts 32 steps, two bars, and is started in even bars only. That works
            // because Repeat gives each chord two bars from an even one; an odd count would let
            // pads ring into the next chord.
            std::vector<int> notes = {c.root - 12, c.Third(), c.root + 7};
            loop.Add(bar, Pad(notes, 32 * step), 0.16, 0);
            loop.Add(bar, Bass(c.root - 24, 14 * step, false), 0.55, 0);
        } else {
            // Root - 17 is the fifth, an octave and a half under the chord: the second bar of a
            // pair answers the root of the first.
            loop.Add(bar, Bass(c.root - 17, 14 * step, false), 0.45, 0);
        }
        // Koto arpeggio in eighths, up and back.
        const int arp[8] = {c.root - 12, c.root - 5, c.root, c.Third(), c.root + 7, c.Third(), c.root, c.root - 5};
        for (int i = 0; i < 8; ++i) loop.Add(bar + i * 2, Koto(arp[i], ++seed, 1.4), i == 0 ? 0.3 : 0.2, -0.35);
        // Soft shaker and a wooden clap at each second bar.
        for (int i = 0; i < 8; ++i) loop.Add(bar + i * 2, Hat(++seed, 0.06), i % 2 ? 0.05 : 0.08, 0.4);
        if (b % 2 == 0) loop.Add(bar, Block(), 0.12, 0.2);
        if (b % 4 == 0) loop.Add(bar, Bell(c.root + 24, 0), 0.05, 0.5);
    }
    // Flute melody over bars 4..19: a question and an answer, each eight bars.
    std::vector<Chord> first(bars.begin() + 4, bars.begin() + 12), second(bars.begin() + 12, bars.begin() + 20);
    // The question covers bars 4 to 11 and the answer bars 12 to 19, so the offsets 4 * 16 and 12
    // * 16 below must match where the chord slices begin.
    Phrase q = Compose(first, kCalmRhythms, {0, 2, 1, 3}, 69, 86, 7);
    Phrase a = Compose(second, kCalmRhythms, {0, 2, 1, 3}, 67, 84, 8);
    for (const auto& [m, n] : q.notes) loop.Add(4 * 16 + n.step, Flute(m, n.length * step * 0.95, ++seed), 0.28, 0.15);
    for (const auto& [m, n] : a.notes) loop.Add(12 * 16 + n.step, Flute(m, n.length * step * 0.95, ++seed), 0.28, 0.15);
    loop.Echo(6, 8, 0.35, 0.35);
    RemoveDcLoop(loop.out().l);
    RemoveDcLoop(loop.out().r);
    NormaliseStereo(loop.out(), -19, kMusicCeiling);
    return loop.out();
}

Stereo BattleTune() {
    // 40 bars of 16 steps; 4608 samples a step is about 144 beats a minute.
    std::vector<Chord> bars = {Dm, Dm, Bb, C};
    // After the 4 bars of intro come two sections of 16 bars and a bridge of 4. The limits 4, 20
    // and 36 used below depend on these counts.
    for (Chord c : {Dm, Bb, C, Dm, Dm, Bb, C, A, Gm, Bb, A, Dm, Gm, Bb, C, A}) bars.push_back(c);
    for (Chord c : {Bb, C, Dm, Dm, Gm, A, Dm, Dm, Bb, C, A, Dm, Gm, A, Bb, A}) bars.push_back(c);
    for (Chord c : {Dm, Bb, C, A}) bars.push_back(c);
    Loop loop(bars.size() * 16, 4608);
    const double step = loop.StepSeconds();
    uint64_t seed = 500;
    // The kick has no noise in it, so one rendering serves each hit; snares, hats and drums with
    // noise are rendered anew with a fresh seed so that repeats differ.
    const Mono kick = Kick();
    for (size_t b = 0; b < bars.size(); ++b) {
        const Chord& c = bars[b];
        const double bar = b * 16.0;
        const bool intro = b < 4, bridge = b >= 36;
        // Drums.
        for (int s : {0, 8, 10}) loop.Add(bar + s, kick, 0.55, 0);
        if (!intro || b >= 2) {
            loop.Add(bar + 4, Snare(++seed), 0.32, 0.05);
            loop.Add(bar + 12, Snare(++seed), 0.32, 0.05);
        }
        for (int s = 0; s < 16; s += 2)
            loop.Add(bar + s, Hat(++seed, s % 4 == 2 ? 0.12 : 0.04), s % 4 == 2 ? 0.09 : 0.06, 0.3);
        if (b % 4 == 3) {
            for (int s : {12, 13, 14, 15}) loop.Add(bar + s, Taiko(++seed), 0.3, -0.1 + 0.05 * (s - 12));
        }
        // Bass in driving eighths.
        const int pattern[8] = {0, 0, 12, 0, 7, 0, 12, 10};
        // The offset comes out as the pattern entry itself: 12 gives 0 + 12, 7 gives 7 + 0. Each
        // note sounds for 1.7 of its 2 steps, which leaves a short gap and keeps the eighths
        // apart.
        for (int i = 0; i < 8; ++i)
            loop.Add(bar + i * 2, Bass(c.root - 24 + pattern[i] % 12 + (pattern[i] == 12 ? 12 : 0), 1.7 * step, true),
                     0.32, 0);
        // Pad.
        loop.Add(bar, Pad({c.root, c.Third(), c.root + 7}, 16 * step), bridge || intro ? 0.12 : 0.08, 0);
        // Koto sixteenths in the intro, the second half and the bridge.
        if (intro || bridge || b >= 20) {
            const int arp[4] = {c.root, c.root + 7, c.Third() + 12, c.root + 12};
            for (int i = 0; i < 16; ++i)
                loop.Add(bar + i, Koto(arp[i % 4], ++seed, 0.5), intro || bridge ? 0.18 : 0.1, -0.4);
        }
    }
    // Lead: two eight-bar phrases in each of the two sections, the second section higher.
    const std::vector<int> orderA = {0, 1, 2, 3}, orderB = {2, 0, 1, 3};
    // Parts begin at bars 4, 12, 20 and 28. The last two are composed 7 semitones higher and
    // doubled by a koto an octave above.
    for (int part = 0; part < 4; ++part) {
        size_t from = 4 + part * 8;
        std::vector<Chord> phraseBars(bars.begin() + from, bars.begin() + from + 8);
        bool high = part >= 2;
        Phrase p = Compose(phraseBars, kDrivingRhythms, part % 2 ? orderB : orderA, high ? 69 : 62, high ? 86 : 79,
                           40 + part);
        for (const auto& [m, n] : p.notes) {
            loop.Add(from * 16 + n.step, Lead(m, n.length * step * 0.85), 0.2, 0.1);
            if (high) loop.Add(from * 16 + n.step, Koto(m + 12, ++seed, 0.6), 0.08, -0.2);
        }
    }
    loop.Echo(3, 4, 0.3, 0.25);
    // The kick's first swing is longer than its second: over the loop that is an offset.
    RemoveDcLoop(loop.out().l);
    RemoveDcLoop(loop.out().r);
    NormaliseStereo(loop.out(), -19.5, kMusicCeiling);
    return loop.out();
}

namespace {

// The loop as it is stored: from a little before its first downbeat. The coder smears a
// sharp onset over its block; where the loop comes round that smear would be cut off into a
// click, while a stretch of the last bar's fading tail comes round cleanly.
Stereo FromBeforeTheDownbeat(Stereo s) {
    // Both channels turn by the same 1152 samples, or the stereo image would slip. The length does
    // not change: old sample 0 moves to index 1152, and the last 1152 samples now come first.
    const std::ptrdiff_t lead = 1152;
    std::rotate(s.l.begin(), s.l.end() - lead, s.l.end());
    std::rotate(s.r.begin(), s.r.end() - lead, s.r.end());
    return s;
}

}  // namespace

void MakeMusic(Output& out) {
    // The rotation comes before encoding, because the encoder copies the ends of what it is given
    // round the loop as context.
    out.Bytes(Mp3BytesLoop(FromBeforeTheDownbeat(MenuTune()), 128), "music/0_0.mp3");
    out.Bytes(Mp3BytesLoop(FromBeforeTheDownbeat(BattleTune()), 128), "music/1_0.mp3");
}

}  // namespace assetgen
