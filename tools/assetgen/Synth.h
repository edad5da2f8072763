// A small synthesiser: oscillators, envelopes, noise, filters and plucked strings, mono
// float buffers at 44.1 kHz, loudness normalisation and 16-bit WAV output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Rng.h"

namespace assetgen {

constexpr int kRate = 44100;
using Mono = std::vector<float>;

struct Stereo {
    Mono l, r;
};

double NoteHz(double midi);
double Sine(double phase);  // phase in turns
double Triangle(double phase);
double Pulse(double phase, double width);
double Saw(double phase);

// Exponential decay from 1 with the time to fall to 1/1000 (-60 dB).
double Decay(double t, double t60);
// Linear attack, then exponential decay.
double Pluck(double t, double attack, double t60);

class OnePole {
public:
    explicit OnePole(double cutoffHz = 1000) { Set(cutoffHz); }
    void Set(double cutoffHz);
    double Low(double x) { return y_ += a_ * (x - y_); }
    double High(double x) { return x - Low(x); }

private:
    double a_ = 0, y_ = 0;
};

// Chamberlin state-variable filter: low, band and high outputs from one step.
class Svf {
public:
    void Set(double cutoffHz, double q);
    void Step(double x);
    double low = 0, band = 0, high = 0;

private:
    double f_ = 0.1, damp_ = 1;
};

// Karplus-Strong string: a noise burst circulating through an averaging delay line.
class KarplusString {
public:
    KarplusString(double hz, double brightness, uint64_t seed);
    double Next();

private:
    std::vector<double> line_;
    size_t at_ = 0;
    double brightness_ = 0.5;
    double last_ = 0;
};

double Rms(const Mono& m);
double Peak(const Mono& m);
// The highest peak a file may have: 1 dB below full scale.
constexpr double kFileCeiling = 0.89;
// Lower ceilings for what the game plays loud together: the sounds it plays at volume 200,
// and the music (see Sounds.cpp).
constexpr double kLoudSoundCeiling = 0.55;
constexpr double kMusicCeiling = 0.6;
// Takes out a sound's offset from zero (which would be a step when it starts and stops)
// under a smooth bell over its whole length, so that it still starts and ends at rest.
void RemoveDc(Mono& m);
// The same for a loop: a constant, which leaves the seam as it was.
void RemoveDcLoop(Mono& m);
// Scales to the RMS level (dBFS), then keeps the peak below `ceiling` with a soft limit.
void Normalise(Mono& m, double rmsDb, double ceiling = kFileCeiling);
void NormaliseStereo(Stereo& s, double rmsDb, double ceiling = kFileCeiling);

std::vector<unsigned char> WavBytes(const Mono& m);

}  // namespace assetgen
