// Maths in the game's own precision: every angle and distance is a float, but sines,
// cosines, arc tangents, powers and exponentials are taken in double and rounded back to
// float, so that a seed and an input replay the same frames on every machine.
#pragma once

#include <cmath>

namespace fm {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;

inline float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
inline float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
inline float Atan2(float y, float x) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float Pow(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
inline float Exp(float v) { return static_cast<float>(std::exp(static_cast<double>(v))); }
inline float Sqrt(float v) { return static_cast<float>(std::sqrt(static_cast<double>(v))); }
inline float Hypot(float x, float y) {
    return static_cast<float>(std::hypot(static_cast<double>(x), static_cast<double>(y)));
}

}  // namespace fm
