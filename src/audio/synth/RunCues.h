#pragma once
// The cues of a run: pick-ups, contacts, the fall and the empty click. Raw mono mixes; SoundBank
// masters them. Coin and contact are played at varying pitch, so they are short and tonal.
#include "engine/audio/synth/SampleBuffer.h"

class RunCues {
public:
    static kx::dsp::SampleBuffer GameOver();
    static kx::dsp::SampleBuffer Contact();
    static kx::dsp::SampleBuffer Coin();
    static kx::dsp::SampleBuffer Bullets();
    // The i-th star of a level (1..3): each one higher and richer.
    static kx::dsp::SampleBuffer Star(int i);
    static kx::dsp::SampleBuffer EmptyClick();
};
