#include "audio/synth/UiCues.h"

#include "audio/synth/SynthKit.h"
#include "engine/audio/synth/DspMath.h"

namespace kestrix::synth {

using kx::dsp::MidiToHz;
using kx::dsp::SampleBuffer;
using Mode = kx::dsp::Svf::Mode;
using Tone = SynthKit::Tone;
using NoiseHit = SynthKit::NoiseHit;
using Wave = SynthKit::Wave;

// Note numbers used below.
namespace {
constexpr float C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84, E6 = 88, G6 = 91, C7 = 96,
                E7 = 100, G4 = 67, Fs4 = 66, F4 = 65, E4 = 64, C4 = 60, Ds4 = 63;

// A short sine "tock": the body of every tap sound.
void Tock(SampleBuffer& b, double at, float hz, float decay, float gain) {
    Tone t;
    t.at = at;
    t.hz = hz * 1.6f;
    t.hzEnd = hz;
    t.glide = 0.006f;
    t.drop = true;
    t.attack = 0.0005f;
    t.decay = 0;
    t.sustain = 1;
    t.gate = 0.002f;
    t.release = decay;
    t.gain = gain;
    SynthKit::AddTone(b, t);
}
}  // namespace

SampleBuffer UiCues::ButtonClick() {
    SampleBuffer b = SynthKit::Mono(0.12);
    Tock(b, 0, 1050, 0.055f, 0.8f);
    Tone body;
    body.hz = 525;
    body.wave = Wave::Triangle;
    body.attack = 0.001f;
    body.decay = 0;
    body.sustain = 1;
    body.gate = 0.002f;
    body.release = 0.04f;
    body.gain = 0.35f;
    SynthKit::AddTone(b, body);
    NoiseHit tick;
    tick.hz = 4200;
    tick.q = 1.2f;
    tick.decay = 0.008f;
    tick.gain = 0.22f;
    tick.seed = 11;
    SynthKit::AddNoise(b, tick);
    return b;
}

SampleBuffer UiCues::Slider() {
    SampleBuffer b = SynthKit::Mono(0.08);
    Tock(b, 0, 1900, 0.028f, 0.7f);
    Tock(b, 0, 950, 0.02f, 0.3f);
    NoiseHit tick;
    tick.mode = Mode::HighPass;
    tick.hz = 6000;
    tick.decay = 0.005f;
    tick.gain = 0.18f;
    tick.seed = 12;
    SynthKit::AddNoise(b, tick);
    return b;
}

SampleBuffer UiCues::PlayButton() {
    SampleBuffer b = SynthKit::Mono(0.7);
    Tone pop;
    pop.hz = 280;
    pop.hzEnd = 820;
    pop.glide = 0.045f;
    pop.attack = 0.001f;
    pop.decay = 0.05f;
    pop.release = 0.04f;
    pop.gain = 0.55f;
    SynthKit::AddTone(b, pop);
    SynthKit::AddBell(b, 0.035, MidiToHz(G5), 0.35f, 0.45f, 0.7f);
    SynthKit::AddBell(b, 0.115, MidiToHz(C6), 0.5f, 0.55f, 0.8f);
    SynthKit::AddPluck(b, 0.115, MidiToHz(C5), 0.25f, 0.3f);
    NoiseHit sparkle;
    sparkle.at = 0.11;
    sparkle.mode = Mode::HighPass;
    sparkle.hz = 7500;
    sparkle.attack = 0.01f;
    sparkle.decay = 0.2f;
    sparkle.gain = 0.06f;
    sparkle.seed = 13;
    SynthKit::AddNoise(b, sparkle);
    SynthKit::Room(b, 0.35f, 0.5f, 0.18f);
    return b;
}

SampleBuffer UiCues::PopUpUp() {
    SampleBuffer b = SynthKit::Mono(0.32);
    Tone swoop;
    swoop.hz = 360;
    swoop.hzEnd = 1150;
    swoop.glide = 0.12f;
    swoop.attack = 0.004f;
    swoop.decay = 0.06f;
    swoop.sustain = 0.7f;
    swoop.gate = 0.1f;
    swoop.release = 0.1f;
    swoop.gain = 0.7f;
    SynthKit::AddTone(b, swoop);
    Tone under = swoop;
    under.hz *= 0.5f;
    under.hzEnd *= 0.5f;
    under.wave = Wave::Triangle;
    under.gain = 0.25f;
    SynthKit::AddTone(b, under);
    NoiseHit air;
    air.hz = 1500;
    air.hzEnd = 5500;
    air.sweep = 0.15f;
    air.q = 1.5f;
    air.attack = 0.03f;
    air.decay = 0.14f;
    air.gain = 0.1f;
    air.seed = 14;
    SynthKit::AddNoise(b, air);
    return b;
}

SampleBuffer UiCues::PopUpDown() {
    SampleBuffer b = SynthKit::Mono(0.32);
    Tone swoop;
    swoop.hz = 1000;
    swoop.hzEnd = 320;
    swoop.glide = 0.13f;
    swoop.attack = 0.004f;
    swoop.decay = 0.06f;
    swoop.sustain = 0.65f;
    swoop.gate = 0.1f;
    swoop.release = 0.1f;
    swoop.gain = 0.7f;
    SynthKit::AddTone(b, swoop);
    Tone under = swoop;
    under.hz *= 0.5f;
    under.hzEnd *= 0.5f;
    under.wave = Wave::Triangle;
    under.gain = 0.25f;
    SynthKit::AddTone(b, under);
    NoiseHit air;
    air.hz = 4500;
    air.hzEnd = 1200;
    air.sweep = 0.15f;
    air.q = 1.5f;
    air.attack = 0.02f;
    air.decay = 0.13f;
    air.gain = 0.1f;
    air.seed = 15;
    SynthKit::AddNoise(b, air);
    return b;
}

SampleBuffer UiCues::Buy() {
    SampleBuffer b = SynthKit::Mono(0.8);
    Tone drawer;
    drawer.hz = 210;
    drawer.hzEnd = 120;
    drawer.glide = 0.02f;
    drawer.drop = true;
    drawer.attack = 0.001f;
    drawer.release = 0.07f;
    drawer.decay = 0;
    drawer.sustain = 1;
    drawer.gate = 0.002f;
    drawer.gain = 0.5f;
    SynthKit::AddTone(b, drawer);
    SynthKit::AddBell(b, 0.0, MidiToHz(G6), 0.35f, 0.45f);
    SynthKit::AddBell(b, 0.075, MidiToHz(C7), 0.6f, 0.55f);
    NoiseHit shimmer;
    shimmer.at = 0.07;
    shimmer.mode = Mode::HighPass;
    shimmer.hz = 8000;
    shimmer.attack = 0.002f;
    shimmer.decay = 0.3f;
    shimmer.gain = 0.08f;
    shimmer.seed = 16;
    SynthKit::AddNoise(b, shimmer);
    SynthKit::Room(b, 0.3f, 0.4f, 0.15f);
    return b;
}

SampleBuffer UiCues::LevelDefeat() {
    // A gentle "wah wah wah waaah" down by semitones: a let-down, not a punishment.
    SampleBuffer b = SynthKit::Mono(1.6);
    const float notes[4] = {G4, Fs4, F4, E4};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.at = 0.26 * i;
        t.hz = MidiToHz(notes[i]);
        t.wave = Wave::Saw;
        t.detuneCents = 7;
        t.attack = 0.02f;
        t.decay = 0.1f;
        t.sustain = 0.7f;
        t.gate = i < 3 ? 0.2f : 0.6f;
        t.release = i < 3 ? 0.06f : 0.25f;
        t.lowpass = 500;
        t.lowpassEnd = 1700;
        t.lowpassTime = 0.09f;
        t.q = 2.0f;
        t.gain = 0.45f;
        if (i == 3) {
            t.vibratoCents = 30;
            t.vibratoHz = 5;
            t.vibratoDelay = 0.15f;
        }
        SynthKit::AddTone(b, t);
    }
    SynthKit::Room(b, 0.4f, 0.6f, 0.2f);
    return b;
}

SampleBuffer UiCues::LevelWin() {
    SampleBuffer b = SynthKit::Mono(2.0);
    const float arp[4] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.at = 0.085 * i;
        t.hz = MidiToHz(arp[i]);
        t.wave = Wave::Square;
        t.attack = 0.002f;
        t.decay = 0.12f;
        t.sustain = 0.3f;
        t.gate = 0.08f;
        t.release = 0.1f;
        t.lowpass = 3200;
        t.lowpassEnd = 1400;
        t.lowpassTime = 0.1f;
        t.gain = 0.22f;
        SynthKit::AddTone(b, t);
        SynthKit::AddBell(b, 0.085 * i, MidiToHz(arp[i] + 12), 0.3f, 0.18f, 0.6f);
    }
    // The held chord, warm and a little detuned, with the top bell ringing over it.
    const float chord[4] = {C5, E5, G5, C6};
    for (float n : chord) {
        Tone t;
        t.at = 0.34;
        t.hz = MidiToHz(n);
        t.wave = Wave::Saw;
        t.detuneCents = 9;
        t.attack = 0.01f;
        t.decay = 0.3f;
        t.sustain = 0.55f;
        t.gate = 0.7f;
        t.release = 0.45f;
        t.lowpass = 2600;
        t.lowpassEnd = 1100;
        t.lowpassTime = 0.6f;
        t.vibratoCents = 8;
        t.vibratoDelay = 0.25f;
        t.gain = 0.16f;
        SynthKit::AddTone(b, t);
    }
    SynthKit::AddBell(b, 0.34, MidiToHz(C7), 0.9f, 0.3f);
    SynthKit::AddBell(b, 0.42, MidiToHz(G6), 0.8f, 0.2f);
    NoiseHit shimmer;
    shimmer.at = 0.34;
    shimmer.mode = Mode::HighPass;
    shimmer.hz = 7000;
    shimmer.attack = 0.05f;
    shimmer.hold = 0.2f;
    shimmer.decay = 0.6f;
    shimmer.gain = 0.04f;
    shimmer.seed = 17;
    SynthKit::AddNoise(b, shimmer);
    SynthKit::Room(b, 0.55f, 0.5f, 0.25f);
    return b;
}

SampleBuffer UiCues::AlertCount() {
    SampleBuffer b = SynthKit::Mono(0.25);
    Tone beep;
    beep.hz = MidiToHz(A5);
    beep.wave = Wave::Square;
    beep.attack = 0.003f;
    beep.decay = 0.05f;
    beep.sustain = 0.6f;
    beep.gate = 0.11f;
    beep.release = 0.05f;
    beep.lowpass = 2600;
    beep.gain = 0.45f;
    SynthKit::AddTone(b, beep);
    Tone top = beep;
    top.wave = Wave::Sine;
    top.hz *= 2;
    top.lowpass = 0;
    top.gain = 0.25f;
    SynthKit::AddTone(b, top);
    return b;
}

SampleBuffer UiCues::BestScore() {
    SampleBuffer b = SynthKit::Mono(1.8);
    const float run[6] = {G5, C6, E6, G6, C7, E7};
    for (int i = 0; i < 6; ++i) {
        SynthKit::AddBell(b, 0.06 * i, MidiToHz(run[i]), 0.5f + 0.1f * i, 0.32f);
        SynthKit::AddPluck(b, 0.06 * i, MidiToHz(run[i] - 12), 0.18f, 0.18f);
    }
    Tone rise;
    rise.hz = 400;
    rise.hzEnd = 1600;
    rise.glide = 0.36f;
    rise.wave = Wave::Triangle;
    rise.attack = 0.15f;
    rise.decay = 0.1f;
    rise.sustain = 0.5f;
    rise.gate = 0.36f;
    rise.release = 0.2f;
    rise.gain = 0.1f;
    SynthKit::AddTone(b, rise);
    const float chord[3] = {C6, E6, G6};
    for (float n : chord) {
        Tone t;
        t.at = 0.36;
        t.hz = MidiToHz(n);
        t.wave = Wave::Triangle;
        t.attack = 0.02f;
        t.decay = 0.4f;
        t.sustain = 0.4f;
        t.gate = 0.5f;
        t.release = 0.5f;
        t.vibratoCents = 10;
        t.gain = 0.14f;
        SynthKit::AddTone(b, t);
    }
    NoiseHit shimmer;
    shimmer.at = 0.3;
    shimmer.mode = Mode::HighPass;
    shimmer.hz = 8000;
    shimmer.attack = 0.05f;
    shimmer.hold = 0.2f;
    shimmer.decay = 0.7f;
    shimmer.gain = 0.05f;
    shimmer.seed = 18;
    SynthKit::AddNoise(b, shimmer);
    SynthKit::Room(b, 0.6f, 0.45f, 0.28f);
    return b;
}

SampleBuffer UiCues::ChestOpen() {
    SampleBuffer b = SynthKit::Mono(1.6);
    // The lid: a wooden knock and thump.
    Tone thump;
    thump.hz = 160;
    thump.hzEnd = 70;
    thump.glide = 0.03f;
    thump.drop = true;
    thump.attack = 0.001f;
    thump.decay = 0;
    thump.sustain = 1;
    thump.gate = 0.005f;
    thump.release = 0.18f;
    thump.gain = 0.7f;
    SynthKit::AddTone(b, thump);
    NoiseHit knock;
    knock.mode = Mode::LowPass;
    knock.hz = 1400;
    knock.decay = 0.07f;
    knock.gain = 0.5f;
    knock.seed = 19;
    SynthKit::AddNoise(b, knock);
    NoiseHit wood;
    wood.hz = 650;
    wood.q = 4;
    wood.decay = 0.09f;
    wood.gain = 0.3f;
    wood.seed = 20;
    SynthKit::AddNoise(b, wood);
    // The magic: a rising whoosh and a bright arpeggio.
    NoiseHit whoosh;
    whoosh.at = 0.06;
    whoosh.hz = 700;
    whoosh.hzEnd = 6500;
    whoosh.sweep = 0.45f;
    whoosh.q = 2.0f;
    whoosh.attack = 0.15f;
    whoosh.hold = 0.1f;
    whoosh.decay = 0.3f;
    whoosh.gain = 0.18f;
    whoosh.pink = true;
    whoosh.seed = 21;
    SynthKit::AddNoise(b, whoosh);
    const float arp[5] = {C6, E6, G6, C7, E7};
    for (int i = 0; i < 5; ++i) SynthKit::AddBell(b, 0.16 + 0.055 * i, MidiToHz(arp[i]), 0.6f, 0.28f);
    SynthKit::Room(b, 0.6f, 0.45f, 0.25f);
    return b;
}

SampleBuffer UiCues::Defeat() {
    SampleBuffer b = SynthKit::Mono(1.0);
    Tone bwomp;
    bwomp.hz = MidiToHz(E4);
    bwomp.hzEnd = MidiToHz(C4 - 5);
    bwomp.glide = 0.5f;
    bwomp.wave = Wave::Saw;
    bwomp.detuneCents = 10;
    bwomp.attack = 0.01f;
    bwomp.decay = 0.2f;
    bwomp.sustain = 0.6f;
    bwomp.gate = 0.45f;
    bwomp.release = 0.2f;
    bwomp.lowpass = 1500;
    bwomp.lowpassEnd = 350;
    bwomp.lowpassTime = 0.55f;
    bwomp.q = 1.5f;
    bwomp.vibratoCents = 25;
    bwomp.vibratoHz = 4.5f;
    bwomp.vibratoDelay = 0.1f;
    bwomp.gain = 0.55f;
    SynthKit::AddTone(b, bwomp);
    Tone sub = bwomp;
    sub.wave = Wave::Sine;
    sub.hz *= 0.5f;
    sub.hzEnd *= 0.5f;
    sub.lowpass = 0;
    sub.detuneCents = 0;
    sub.gain = 0.35f;
    SynthKit::AddTone(b, sub);
    SynthKit::Room(b, 0.35f, 0.6f, 0.15f);
    return b;
}

SampleBuffer UiCues::StarDrop() {
    SampleBuffer b = SynthKit::Mono(0.8);
    Tock(b, 0, 240, 0.08f, 0.55f);
    NoiseHit tick;
    tick.hz = 3500;
    tick.decay = 0.012f;
    tick.gain = 0.2f;
    tick.seed = 22;
    SynthKit::AddNoise(b, tick);
    SynthKit::AddBell(b, 0.01, MidiToHz(A5 + 7), 0.45f, 0.45f);
    SynthKit::AddBell(b, 0.01, MidiToHz(E6), 0.35f, 0.2f, 0.5f);
    SynthKit::Room(b, 0.35f, 0.4f, 0.15f);
    return b;
}

}  // namespace kestrix::synth
