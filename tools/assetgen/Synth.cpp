/*
 * Builds the waveforms, filters and plucked strings of the sounds, then evens out the finished
 * buffers and packs them as WAV bytes. The oscillators and envelopes are pure functions of phase
 * or time, while the filters and the string carry state from sample to sample and must be fed in
 * order. Offset removal shifts the samples and so belongs before normalising, whose limiter sets
 * the final peak. Both normalisers share that limiter.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "formats/WavHeader.h"

namespace assetgen {

double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }
double Sine(double phase) { return std::sin(2 * M_PI * phase); }
// Floor wraps negative phases too: -0.25 becomes 0.75. The wave starts at -1, crosses 0 at a
// quarter turn and peaks at 1 at half a turn.
double Triangle(double phase) {
    double p = phase - std::floor(phase);
    return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
}
double Pulse(double phase, double width) {
    double p = phase - std::floor(phase);
    return p < width ? 1 : -1;
}
double Saw(double phase) {
    double p = phase - std::floor(phase);
    return 2 * p - 1;
}

double Decay(double t, double t60) { return t < 0 ? 0 : std::exp(-6.9078 * t / t60); }
double Pluck(double t, double attack, double t60) {
    if (t < 0) return 0;
    // With an attack of 0 this line is never taken, so nothing divides by zero. The decay then
    // starts from 1, where the ramp ends.
    if (t < attack) return t / attack;
    return Decay(t - attack, t60);
}

// Changes only the coefficient and keeps the filter's state, so the cutoff can move in mid-sound
// without a jump.
void OnePole::Set(double cutoffHz) { a_ = 1 - std::exp(-2 * M_PI * cutoffHz / kRate); }

void Svf::Set(double cutoffHz, double q) {
    // The cap at a sixth of the rate holds f_ at 2 * sin(pi / 6) = 1 at most.
    f_ = 2 * std::sin(M_PI * std::min(cutoffHz, kRate / 6.0) / kRate);
    damp_ = 1 / q;
}
// The order matters: low takes the band of the step before, high the new low, and band the new
// high.
void Svf::Step(double x) {
    low += f_ * band;
    high = x - low - damp_ * band;
    band += f_ * high;
}

KarplusString::KarplusString(double hz, double brightness, uint64_t seed) : brightness_(brightness) {
    // The line's length sets the pitch in whole samples: 440 Hz gives 44100 / 440 = 100.2, so 100.
    // At least two are needed for the average of neighbours.
    size_t n = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / hz)));
    line_.resize(n);
    Rng rng(seed);
    // A softened burst: the pick is not a click.
    double prev = 0;
    for (double& v : line_) {
        double x = rng.Range(-1, 1);
        prev = prev + 0.6 * (x - prev);
        v = prev;
    }
}
double KarplusString::Next() {
    size_t next = (at_ + 1) % line_.size();
    double out = line_[at_];
    double avg = 0.5 * (line_[at_] + line_[next]);
    // The factor 0.996 makes the string die away even at brightness 1, where no averaging dulls
    // it.
    line_[at_] = 0.996 * (brightness_ * out + (1 - brightness_) * avg);
    at_ = next;
    last_ = out;
    return out;
}

double Rms(const Mono& m) {
    double sum = 0;
    for (float v : m) sum += static_cast<double>(v) * v;
    return m.empty() ? 0 : std::sqrt(sum / m.size());
}
double Peak(const Mono& m) {
    double p = 0;
    for (float v : m) p = std::max(p, std::fabs(static_cast<double>(v)));
    return p;
}

namespace {
// Transparent below the knee, bends towards the ceiling above it.
float Limit(double x, double ceiling) {
    const double knee = 0.78 * ceiling;
    double a = std::fabs(x);
    if (a <= knee) return static_cast<float>(x);
    // tanh has slope 1 at the knee, so the curve has no corner there. With a ceiling of 0.89 the
    // knee is 0.694, and an input of 1.0 comes out at about 0.873.
    double over = (a - knee) / (ceiling - knee);
    double y = knee + (ceiling - knee) * std::tanh(over);
    return static_cast<float>(x < 0 ? -y : y);
}
}  // namespace

void RemoveDc(Mono& m) {
    if (m.size() < 2) return;
    double sum = 0, bell = 0;
    for (float v : m) sum += v;
    std::vector<double> w(m.size());
    for (size_t i = 0; i < m.size(); ++i) {
        const double s = std::sin(M_PI * static_cast<double>(i) / static_cast<double>(m.size() - 1));
        w[i] = s * s;
        bell += w[i];
    }
    // The amounts taken away add up to the sum. Five samples of 0.1 have weights 0, 0.5, 1, 0.5,
    // 0, so they lose 0, 0.125, 0.25, 0.125, 0: together 0.5.
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<float>(m[i] - sum / bell * w[i]);
}

void RemoveDcLoop(Mono& m) {
    if (m.empty()) return;
    double sum = 0;
    for (float v : m) sum += v;
    const double mean = sum / static_cast<double>(m.size());
    for (float& v : m) v = static_cast<float>(v - mean);
}

void Normalise(Mono& m, double rmsDb, double ceiling) {
    double rms = Rms(m);
    // Silence and an empty buffer have no level to scale from and stay as they are.
    if (rms <= 0) return;
    double gain = std::pow(10.0, rmsDb / 20) / rms;
    for (float& v : m) v = Limit(v * gain, ceiling);
}

void NormaliseStereo(Stereo& s, double rmsDb, double ceiling) {
    // One gain from the mean power of both channels keeps the balance between left and right.
    double rms = std::sqrt((Rms(s.l) * Rms(s.l) + Rms(s.r) * Rms(s.r)) / 2);
    if (rms <= 0) return;
    double gain = std::pow(10.0, rmsDb / 20) / rms;
    for (float& v : s.l) v = Limit(v * gain, ceiling);
    for (float& v : s.r) v = Limit(v * gain, ceiling);
}

std::vector<unsigned char> WavBytes(const Mono& m) {
    std::vector<unsigned char> b;
    const uint32_t data = static_cast<uint32_t>(m.size() * 2);
    wav::PutHeader(b, 1, kRate, data);
    for (float v : m) {
        // Scaling by 32767 keeps both ends symmetric: -1 becomes -32767.
        long s = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767);
        wav::PutSample(b, static_cast<int16_t>(s));
    }
    return b;
}

}  // namespace assetgen
