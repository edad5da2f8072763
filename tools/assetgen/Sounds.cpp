#include "Sounds.h"

#include <cmath>
#include <functional>

#include "Mp3.h"
#include "Synth.h"

namespace assetgen {

namespace {

// Levels are set so that, at the volumes the game gives each sound, the mix is balanced:
// a frequent sound at a high volume is made quiet in the file, and the other way round.
// Headroom: the game plays its death, bomb, countdown and defeat sounds at volume 200 over
// the battle music at 150. Their peaks stay below kLoudSoundCeiling and the music's below
// kMusicCeiling, so even the loudest of them on the music's loudest moment stays about 2 dB
// below full scale, with room for the quieter sounds that come with them.
Mono Render(double seconds, const std::function<double(double)>& at) {
    Mono m(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<float>(at(static_cast<double>(i) / kRate));
    // A short fade at the very end: no click when a sound is cut off by its own length.
    const size_t tail = std::min<size_t>(m.size(), 220);
    for (size_t i = 0; i < tail; ++i) m[m.size() - 1 - i] *= static_cast<float>(i) / tail;
    return m;
}

// Phase accumulator for swept tones.
struct Osc {
    double phase = 0;
    double Step(double hz) {
        phase += hz / kRate;
        phase -= std::floor(phase);
        return phase;
    }
};

Mono Decide() {
    Osc o;
    return Render(0.16, [&](double t) {
        double hz = t < 0.05 ? 1046.5 : 1568.0;
        double env = t < 0.05 ? Pluck(t, 0.002, 0.2) : Pluck(t - 0.05, 0.002, 0.12);
        double p = o.Step(hz);
        return env * (0.7 * Sine(p) + 0.2 * Triangle(2 * p));
    });
}

Mono Cancel() {
    Osc o;
    return Render(0.16, [&](double t) {
        double hz = 660 - 1400 * t;
        return Pluck(t, 0.003, 0.14) * (0.6 * Triangle(o.Step(hz)) + 0.2 * Sine(o.phase * 0.5));
    });
}

// Soft and short: it plays twenty times a second while the shot button is held. A falling
// tone with a breath of noise kept below 5 kHz, so that with the hits it never turns to hiss.
Mono PlayerShot() {
    Rng rng(3);
    Svf f;
    f.Set(2200, 1.4);
    OnePole lp(3500);
    Osc o;
    return Render(0.07, [&](double t) {
        f.Step(rng.Range(-1, 1));
        double tone = Sine(o.Step(880 - 3000 * t));
        return Pluck(t, 0.002, 0.045) * (0.3 * lp.Low(f.band) + 0.45 * tone);
    });
}

Mono PlayerDeath() {
    Rng rng(4);
    Svf f;
    Osc a, b;
    return Render(1.1, [&](double t) {
        f.Set(3000 * std::exp(-3 * t) + 200, 1.2);
        f.Step(rng.Range(-1, 1));
        double sweep = 1200 * std::exp(-4 * t) + 80;
        double tone = Pulse(a.Step(sweep), 0.5) * 0.25 + Sine(b.Step(sweep * 0.5)) * 0.4;
        return Decay(t, 0.9) * tone + Decay(t, 0.7) * f.low * 0.9;
    });
}

// The bomb: a charge that rises and a long roaring beam.
Mono Bomb() {
    Rng rng(5);
    Svf f;
    Osc a, b, c;
    return Render(2.6, [&](double t) {
        double rise = std::min(1.0, t / 0.5);
        f.Set(300 + 2200 * rise, 2.0);
        f.Step(rng.Range(-1, 1));
        double base = 55 + 55 * rise;
        double hum = 0.35 * Saw(a.Step(base)) + 0.3 * Saw(b.Step(base * 1.006)) + 0.25 * Sine(c.Step(base * 2));
        double env = (t < 0.08 ? t / 0.08 : 1.0) * (t > 1.8 ? Decay(t - 1.8, 0.9) : 1.0);
        double wobble = 0.8 + 0.2 * std::sin(2 * M_PI * 7 * t);
        return env * wobble * (0.6 * f.band + 0.5 * hum);
    });
}

Mono EnemyShot1() {
    Osc o;
    OnePole lp(3500);
    return Render(0.12, [&](double t) {
        double hz = 1400 * std::exp(-18 * t) + 300;
        return Pluck(t, 0.001, 0.09) * lp.Low(Pulse(o.Step(hz), 0.35));
    });
}

// The enemy's ting, six a second in the first attack: a soft bell on D, its partials
// harmonic and quickly gone, so that it rings clear without piercing.
Mono EnemyShot2() {
    Osc c, m;
    OnePole lp(5000);
    return Render(0.22, [&](double t) {
        double mp = m.Step(1174.66 * 2);
        double cp = c.Step(1174.66);
        double bell = Sine(cp + 0.22 * Decay(t, 0.05) * Sine(mp));
        return Pluck(t, 0.003, 0.16) * lp.Low(bell);
    });
}

// A short wooden tick: a tone that drops a little in pitch as it starts, with one soft
// partial an octave and a fifth up. Pitched and below 4 kHz, it stays a quiet patter when
// the shots land 45 times a second, where a burst of noise would become a hiss.
Mono Tick(double hz, double partial, double seconds, double t60) {
    Osc body, overtone;
    OnePole lp(4000);
    return Render(seconds, [&](double t) {
        double bend = 1 + 0.12 * std::exp(-t / 0.004);
        double tone = Sine(body.Step(hz * bend)) + partial * Decay(t, t60 * 0.4) * Sine(overtone.Step(hz * 3 * bend));
        return Pluck(t, 0.0015, t60) * lp.Low(tone);
    });
}

Mono BossHit() { return Tick(880, 0.25, 0.045, 0.035); }

// The same tick a fifth higher and brighter: the attack is almost beaten.
Mono FinalHit() { return Tick(1318.5, 0.45, 0.05, 0.04); }

Mono Countdown() {
    Osc o;
    return Render(0.18, [&](double t) {
        double p = o.Step(1318.5);
        return Pluck(t, 0.001, 0.15) * (0.7 * Sine(p) + 0.25 * Sine(3 * p));
    });
}

Mono Laser() {
    Rng rng(8);
    Osc a, b;
    Svf f;
    return Render(0.8, [&](double t) {
        double hz = 200 + 1600 * (1 - std::exp(-5 * t));
        double vib = 1 + 0.02 * std::sin(2 * M_PI * 30 * t);
        f.Set(hz * 2, 4);
        f.Step(rng.Range(-1, 1));
        double env = (t < 0.05 ? t / 0.05 : 1.0) * Decay(t - 0.2, 0.8);
        return env * (0.45 * Saw(a.Step(hz * vib)) * 0.6 + 0.3 * Sine(b.Step(hz * 1.5)) + 0.35 * f.band);
    });
}

Mono BossDeath() {
    Rng rng(9);
    Svf f;
    Osc boom, shimmer;
    return Render(2.4, [&](double t) {
        f.Set(4000 * std::exp(-2.2 * t) + 120, 0.8);
        f.Step(rng.Range(-1, 1));
        double low = Sine(boom.Step(90 * std::exp(-1.5 * t) + 35)) * Decay(t, 1.6);
        double sparkle = Sine(shimmer.Step(1760 + 600 * std::sin(2 * M_PI * 5 * t))) * Decay(t, 1.0) * 0.12;
        return 0.8 * f.low * Decay(t, 2.0) + 0.7 * low + sparkle;
    });
}

void Wav(Output& out, Mono m, const char* name, double rmsDb, double ceiling = kFileCeiling) {
    Normalise(m, rmsDb, ceiling);
    out.Bytes(WavBytes(m), std::string("se/") + name);
}

}  // namespace

void MakeSounds(Output& out) {
    Wav(out, Decide(), "decition.wav", -15);
    Wav(out, Cancel(), "cancel.wav", -16);
    Wav(out, PlayerShot(), "cshot.wav", -26);
    Wav(out, PlayerDeath(), "char_death.wav", -21, kLoudSoundCeiling);
    Wav(out, EnemyShot1(), "enemy_shot1.wav", -20);
    Wav(out, EnemyShot2(), "enemy_shot2.wav", -23);
    Wav(out, BossHit(), "hit.wav", -20);
    Wav(out, FinalHit(), "final_hit.wav", -25);
    Wav(out, Countdown(), "endtime.wav", -21, kLoudSoundCeiling);
    Wav(out, Laser(), "lazer.wav", -18);
    Wav(out, BossDeath(), "boss_death.wav", -20, kLoudSoundCeiling);
    Mono bomb = Bomb();
    // The encoder's ringing adds a little to the peaks: a little more room than the others.
    Normalise(bomb, -20.5, kLoudSoundCeiling * 0.92);
    out.Bytes(Mp3BytesMono(bomb, 96), "se/maspa.mp3");
}

}  // namespace assetgen
