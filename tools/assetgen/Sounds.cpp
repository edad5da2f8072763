#include "Sounds.h"

#include <algorithm>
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
// The sounds the attacks start many times a second (the enemy's shot up to every frame, the
// ship's shot twenty times a second, the hits) are quiet enough that on every attack all the
// effects together are no louder than the battle music: scripts/mix-balance.sh measures it.
Mono Render(double seconds, const std::function<double(double)>& at) {
    Mono m(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<float>(at(static_cast<double>(i) / kRate));
    // A short fade at the very end: no click when a sound is cut off by its own length.
    const size_t tail = std::min<size_t>(m.size(), 220);
    for (size_t i = 0; i < tail; ++i) m[m.size() - 1 - i] *= static_cast<float>(i) / tail;
    return m;
}

double SmoothStep(double from, double to, double x) {
    const double t = std::clamp((x - from) / (to - from), 0.0, 1.0);
    return t * t * (3 - 2 * t);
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

// Two chime tones, the second a fifth above, each with its own voice: the first rings on
// under the second instead of being cut where the second begins, so they meet without a click.
Mono Decide() {
    Osc low, high;
    return Render(0.16, [&](double t) {
        double pl = low.Step(1046.5), ph = high.Step(1568.0);
        double first = Pluck(t, 0.002, 0.2) * (1 - SmoothStep(0.05, 0.1, t));
        double second = Pluck(t - 0.05, 0.004, 0.12);
        return first * (0.7 * Sine(pl) + 0.2 * Triangle(2 * pl)) + second * (0.7 * Sine(ph) + 0.2 * Triangle(2 * ph));
    });
}

// A falling tone with a sub-octave of its own, which swings round zero like the tone.
Mono Cancel() {
    Osc o, sub;
    return Render(0.16, [&](double t) {
        double hz = 660 - 1400 * t;
        return Pluck(t, 0.003, 0.14) * (0.6 * Triangle(o.Step(hz)) + 0.2 * Sine(sub.Step(hz / 2)));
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

// The enemy's shot, which some attacks start every frame (three plays overlapping, each cut
// short by the fourth): a soft puff of breath, no tone in it. Its envelope is shaped so that
// plays started one frame apart add up to a steady power, a soft stream without a beat at the
// frame rate, and it has died away before the fourth play cuts it, so nothing clicks.
Mono EnemyShot1() {
    Rng rng(6);
    Svf band, soft;
    band.Set(1300, 0.7);
    soft.Set(2600, 0.7);
    OnePole hp(350);
    Mono m = Render(0.05, [&](double) {
        band.Step(rng.Range(-1, 1));
        soft.Step(band.band);
        return soft.low - hp.Low(soft.low);
    });
    // The wished shape: a quick rise, a fall, gone after three frames.
    const size_t frame = kRate / 60, cut = 3 * frame;
    std::vector<double> shape(cut);
    for (size_t i = 0; i < cut; ++i) {
        const double t = static_cast<double>(i) / kRate;
        shape[i] = Pluck(t, 0.003, 0.05) * (1 - SmoothStep(0.03, 0.05, t));
    }
    // Divided by the power of the plays a frame before and after, every frame's sum is even.
    for (size_t i = 0; i < m.size(); ++i) {
        if (i >= cut) {
            m[i] = 0;
            continue;
        }
        const size_t phase = i % frame;
        double power = 0;
        for (size_t k = phase; k < cut; k += frame) power += shape[k] * shape[k];
        m[i] = static_cast<float>(m[i] * (power > 0 ? shape[i] / std::sqrt(power) : 0));
    }
    return m;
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
    RemoveDc(m);
    Normalise(m, rmsDb, ceiling);
    out.Bytes(WavBytes(m), std::string("se/") + name);
}

}  // namespace

void MakeSounds(Output& out) {
    Wav(out, Decide(), "decition.wav", -15);
    Wav(out, Cancel(), "cancel.wav", -16);
    Wav(out, PlayerShot(), "cshot.wav", -27.5);
    Wav(out, PlayerDeath(), "char_death.wav", -21, kLoudSoundCeiling);
    Wav(out, EnemyShot1(), "enemy_shot1.wav", -24.2);
    Wav(out, EnemyShot2(), "enemy_shot2.wav", -23);
    Wav(out, BossHit(), "hit.wav", -21.5);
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
