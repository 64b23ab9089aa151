#pragma once
// The menu and screen cues. Each returns the raw mono mix; SoundBank masters it.
// The musical ones sit in C major so that cues heard together agree.
#include "engine/audio/synth/SampleBuffer.h"

class UiCues {
public:
    static kx::dsp::SampleBuffer ButtonClick();
    static kx::dsp::SampleBuffer Slider();
    static kx::dsp::SampleBuffer PlayButton();
    static kx::dsp::SampleBuffer PopUpUp();
    static kx::dsp::SampleBuffer PopUpDown();
    static kx::dsp::SampleBuffer Buy();
    static kx::dsp::SampleBuffer LevelDefeat();
    static kx::dsp::SampleBuffer LevelWin();
    static kx::dsp::SampleBuffer AlertCount();
    static kx::dsp::SampleBuffer BestScore();
    static kx::dsp::SampleBuffer ChestOpen();
    static kx::dsp::SampleBuffer Defeat();
    static kx::dsp::SampleBuffer StarDrop();
};
