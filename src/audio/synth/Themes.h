#pragma once
// The two music loops, stereo at 44.1 kHz, seamless at their loop point:
// - menu: easy-going F major at 100 BPM, electric piano, round bass, brushed kit, bell tune;
//   16 bars, 38.4 s.
// - run: driving A minor at 126 BPM, four-on-the-floor kit, pumping pad, plucked bass,
//   arpeggio and a singing lead; 16 bars, 30.5 s.
// A theme takes 0.1 to 0.3 s of several cores: make it off the main thread.
#include <cstdint>

#include "engine/audio/synth/SampleBuffer.h"

class Themes {
public:
    static constexpr int kRate = 44100;
    enum class Kind { Menu, Run };

    static std::int64_t Frames(Kind kind);
    // The mastered loop. `threads` 0: one worker per track.
    static kx::dsp::SampleBuffer Make(Kind kind, int threads = 0);
};
