/*
 * Runs a mono sample through four parallel combs per side, then two all-passes in series, and
 * blends the two sides by width. The constructor sizes the delay lines, Set changes coefficients
 * without touching a ringing tail, and Reset silences the tail but keeps the settings.
 */
#include "engine/audio/synth/Reverb.h"

#include <algorithm>
#include <initializer_list>

namespace kx::dsp {
namespace {
// Delay lengths in samples at 44.1 kHz; they are mutually prime so the echoes do not pile up.
constexpr int kComb[4] = {1116, 1277, 1422, 1557};
constexpr int kAllpass[2] = {556, 441};
constexpr int kSpread = 23;
}  // namespace

Reverb::Reverb(float sampleRate) {
    const float scale = sampleRate / 44100.0f;
    // Scaling with the rate keeps echo times constant: 1116 samples at 44.1 kHz become 1214 at 48
    // kHz. The minimum of 1 matters because the filters read buf[pos] before they wrap.
    auto len = [scale](int n) { return static_cast<std::size_t>(std::max(1.0f, static_cast<float>(n) * scale)); };
    for (int i = 0; i < 4; ++i) {
        combL_[i].buf.assign(len(kComb[i]), 0.0f);
        combR_[i].buf.assign(len(kComb[i] + kSpread), 0.0f);
    }
    for (int i = 0; i < 2; ++i) {
        apL_[i].buf.assign(len(kAllpass[i]), 0.0f);
        apR_[i].buf.assign(len(kAllpass[i] + kSpread), 0.0f);
    }
    Set(0.6f, 0.4f, 1.0f);
}

void Reverb::Set(float size, float damping, float width) {
    // Feedback spans 0.7 to 0.98, so it stays below 1 and the tail dies away.
    feedback_ = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
    damp_ = 0.05f + 0.8f * std::clamp(damping, 0.0f, 1.0f);
    const float w = std::clamp(width, 0.0f, 1.0f);
    // Width 1 gives 1 and 0, keeping the sides apart; width 0 gives 0.5 and 0.5, so both outputs
    // are equal.
    wet1_ = 0.5f * (1 + w);
    wet2_ = 0.5f * (1 - w);
}

void Reverb::Process(float in, float& left, float& right) {
    const float x = in * 0.1f;  // four combs in parallel ring loudly; keep the tank's level sane
    float l = 0, r = 0;
    for (int i = 0; i < 4; ++i) {
        l += combL_[i].Process(x, feedback_, damp_);
        r += combR_[i].Process(x, feedback_, damp_);
    }
    for (int i = 0; i < 2; ++i) {
        l = apL_[i].Process(l);
        r = apR_[i].Process(r);
    }
    left = l * wet1_ + r * wet2_;
    right = r * wet1_ + l * wet2_;
}

void Reverb::Reset() {
    for (auto* set : {&combL_, &combR_})
        for (Comb& c : *set) {
            std::fill(c.buf.begin(), c.buf.end(), 0.0f);
            c.store = 0;
            c.pos = 0;
        }
    for (auto* set : {&apL_, &apR_})
        for (Allpass& a : *set) {
            std::fill(a.buf.begin(), a.buf.end(), 0.0f);
            a.pos = 0;
        }
}

}  // namespace kx::dsp
