#pragma once
// An ADSR envelope, 0..1. Attack rises linearly (punchy), decay and release fall exponentially
// (natural): decay gets within 1% of the sustain level in `decay` seconds, release falls by
// 60 dB in `release` seconds. A gate length (seconds) starts the release on its own; without
// one call Release(). Times are seconds; zero attack starts at full level.
#include <cmath>
#include <limits>

namespace kx::dsp {

class Envelope {
public:
    Envelope(float attack, float decay, float sustain, float release, float sampleRate,
             float gate = std::numeric_limits<float>::infinity())
        : sustain_(sustain < 0 ? 0 : (sustain > 1 ? 1 : sustain)) {
        attackStep_ = attack > 0 ? 1.0f / (attack * sampleRate) : 1.0f;
        decayCoef_ = decay > 0 ? std::exp(-4.6f / (decay * sampleRate)) : 0.0f;
        releaseCoef_ = release > 0 ? std::exp(-6.9f / (release * sampleRate)) : 0.0f;
        gateFrames_ = std::isfinite(gate) ? static_cast<long>(gate * sampleRate) : -1;
        if (attack <= 0) {
            level_ = 1;
            stage_ = Stage::Decay;
        }
    }
    // A percussive shape: attack, then an exponential fall of 60 dB over `decay` seconds.
    static Envelope Perc(float attack, float decay, float sampleRate) {
        Envelope e(attack, 0, 1, decay, sampleRate, attack);
        return e;
    }

    float Next() {
        if (gateFrames_ >= 0 && frame_++ >= gateFrames_ && stage_ != Stage::Release && stage_ != Stage::Done)
            stage_ = Stage::Release;
        switch (stage_) {
            case Stage::Attack:
                level_ += attackStep_;
                if (level_ >= 1) {
                    level_ = 1;
                    stage_ = Stage::Decay;
                }
                break;
            case Stage::Decay:
                level_ = sustain_ + (level_ - sustain_) * decayCoef_;
                break;
            case Stage::Release:
                level_ *= releaseCoef_;
                if (level_ < 1e-4f) {  // -80 dB
                    level_ = 0;
                    stage_ = Stage::Done;
                }
                break;
            case Stage::Done:
                break;
        }
        return level_;
    }
    void Release() {
        if (stage_ != Stage::Done) stage_ = Stage::Release;
    }
    bool done() const { return stage_ == Stage::Done; }
    float level() const { return level_; }

private:
    enum class Stage { Attack, Decay, Release, Done };
    Stage stage_ = Stage::Attack;
    float level_ = 0;
    float sustain_;
    float attackStep_;
    float decayCoef_;
    float releaseCoef_;
    long gateFrames_;
    long frame_ = 0;
};

}  // namespace kx::dsp
