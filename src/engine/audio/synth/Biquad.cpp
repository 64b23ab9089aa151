/*
 * Turns a filter shape and its settings into the five coefficients that Process applies to each
 * sample. Set works in double and leaves the filter's state alone, so a sweep goes on without a
 * restart; Reset clears that state.
 */
#include "engine/audio/synth/Biquad.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/DspMath.h"

namespace kx::dsp {

void Biquad::Set(Type type, float hz, float q, float sampleRate, float gainDb) {
    // Stays below half the sample rate (23520 Hz at 48000), where sin(w) is still positive and so
    // alpha is too.
    const double f = std::clamp(static_cast<double>(hz), 1.0, 0.49 * sampleRate);
    const double w = 2.0 * 3.14159265358979 * f / sampleRate;
    const double cw = std::cos(w), sw = std::sin(w);
    // The floor on q prevents a division by zero.
    const double alpha = sw / (2.0 * std::max(0.05, static_cast<double>(q)));
    // A is the square root of the linear gain, hence 40 and not 20: 12 dB gives A of about 2 and a
    // peak gain of about 4.
    const double A = std::pow(10.0, gainDb / 40.0);
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type) {
        case Type::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::BandPass:  // 0 dB peak gain
            b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::Notch:
            b0 = 1, b1 = -2 * cw, b2 = 1, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Type::Peak:
            b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
            break;
        // Gain is A squared at 0 Hz and 1 at the top; HighShelf mirrors this.
        case Type::LowShelf: {
            const double s = 2 * std::sqrt(A) * alpha;
            b0 = A * ((A + 1) - (A - 1) * cw + s), b1 = 2 * A * ((A - 1) - (A + 1) * cw),
            b2 = A * ((A + 1) - (A - 1) * cw - s), a0 = (A + 1) + (A - 1) * cw + s, a1 = -2 * ((A - 1) + (A + 1) * cw),
            a2 = (A + 1) + (A - 1) * cw - s;
            break;
        }
        case Type::HighShelf: {
            const double s = 2 * std::sqrt(A) * alpha;
            b0 = A * ((A + 1) + (A - 1) * cw + s), b1 = -2 * A * ((A - 1) + (A + 1) * cw),
            b2 = A * ((A + 1) + (A - 1) * cw - s), a0 = (A + 1) - (A - 1) * cw + s, a1 = 2 * ((A - 1) - (A + 1) * cw),
            a2 = (A + 1) - (A - 1) * cw - s;
            break;
        }
    }
    // Process has no a0 term, so the rest are scaled to make it 1.
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
}

}  // namespace kx::dsp
