#include "audio/synth/RunCues.h"

#include <algorithm>

#include "audio/synth/SynthKit.h"
#include "engine/audio/synth/DspMath.h"

namespace kestrix::synth {

using kx::dsp::MidiToHz;
using kx::dsp::SampleBuffer;
using Mode = kx::dsp::Svf::Mode;
using Tone = SynthKit::Tone;
using NoiseHit = SynthKit::NoiseHit;
using Wave = SynthKit::Wave;

SampleBuffer RunCues::GameOver() {
    SampleBuffer b = SynthKit::Mono(1.5);
    // A wobbling fall, then a soft bump at the bottom.
    Tone fall;
    fall.hz = 880;
    fall.hzEnd = 110;
    fall.glide = 0.75f;
    fall.wave = Wave::Triangle;
    fall.attack = 0.01f;
    fall.decay = 0.3f;
    fall.sustain = 0.7f;
    fall.gate = 0.7f;
    fall.release = 0.15f;
    fall.vibratoCents = 60;
    fall.vibratoHz = 9;
    fall.vibratoDelay = 0.0f;
    fall.gain = 0.5f;
    SynthKit::AddTone(b, fall);
    Tone fall2 = fall;
    fall2.wave = Wave::Square;
    fall2.lowpass = 1800;
    fall2.lowpassEnd = 400;
    fall2.lowpassTime = 0.75f;
    fall2.gain = 0.18f;
    fall2.hz *= 1.5f;
    fall2.hzEnd *= 1.5f;
    SynthKit::AddTone(b, fall2);
    Tone bump;
    bump.at = 0.78;
    bump.hz = 140;
    bump.hzEnd = 50;
    bump.glide = 0.04f;
    bump.drop = true;
    bump.attack = 0.001f;
    bump.decay = 0;
    bump.sustain = 1;
    bump.gate = 0.01f;
    bump.release = 0.3f;
    bump.gain = 0.9f;
    SynthKit::AddTone(b, bump);
    NoiseHit dust;
    dust.at = 0.78;
    dust.mode = Mode::LowPass;
    dust.hz = 1200;
    dust.hzEnd = 300;
    dust.sweep = 0.2f;
    dust.decay = 0.25f;
    dust.gain = 0.35f;
    dust.pink = true;
    dust.seed = 31;
    SynthKit::AddNoise(b, dust);
    SynthKit::Room(b, 0.45f, 0.6f, 0.2f);
    return b;
}

SampleBuffer RunCues::Contact() {
    SampleBuffer b = SynthKit::Mono(0.16);
    Tone bonk;
    bonk.hz = 260;
    bonk.hzEnd = 120;
    bonk.glide = 0.02f;
    bonk.drop = true;
    bonk.attack = 0.0008f;
    bonk.decay = 0;
    bonk.sustain = 1;
    bonk.gate = 0.003f;
    bonk.release = 0.09f;
    bonk.gain = 0.8f;
    SynthKit::AddTone(b, bonk);
    Tone knock = bonk;
    knock.hz = 620;
    knock.hzEnd = 380;
    knock.wave = Wave::Triangle;
    knock.release = 0.04f;
    knock.gain = 0.3f;
    SynthKit::AddTone(b, knock);
    NoiseHit hit;
    hit.mode = Mode::LowPass;
    hit.hz = 2200;
    hit.decay = 0.018f;
    hit.gain = 0.35f;
    hit.seed = 32;
    SynthKit::AddNoise(b, hit);
    return b;
}

SampleBuffer RunCues::Coin() {
    SampleBuffer b = SynthKit::Mono(0.45);
    const float first = MidiToHz(83), second = MidiToHz(88);  // B5 then E6, the classic up-fourth
    Tone a;
    a.hz = first;
    a.wave = Wave::Pulse;
    a.pulseWidth = 0.25f;
    a.attack = 0.001f;
    a.decay = 0.05f;
    a.sustain = 0.8f;
    a.gate = 0.065f;
    a.release = 0.012f;
    a.lowpass = 5500;
    a.gain = 0.3f;
    SynthKit::AddTone(b, a);
    Tone bT = a;
    bT.at = 0.07;
    bT.hz = second;
    bT.decay = 0.3f;
    bT.sustain = 0;
    bT.gate = 0.3f;
    bT.release = 0.05f;
    SynthKit::AddTone(b, bT);
    // A sine under each note keeps it round on small speakers.
    Tone s = a;
    s.wave = Wave::Sine;
    s.lowpass = 0;
    s.gain = 0.35f;
    SynthKit::AddTone(b, s);
    Tone s2 = bT;
    s2.wave = Wave::Sine;
    s2.lowpass = 0;
    s2.gain = 0.35f;
    SynthKit::AddTone(b, s2);
    SynthKit::AddBell(b, 0.07, second * 2, 0.2f, 0.08f, 0.5f);
    return b;
}

SampleBuffer RunCues::Bullets() {
    SampleBuffer b = SynthKit::Mono(0.45);
    // Clip in, bolt back: two metallic clicks and a bright ring.
    for (int i = 0; i < 2; ++i) {
        NoiseHit click;
        click.at = 0.1 * i;
        click.hz = i == 0 ? 2400.0f : 3600.0f;
        click.q = 3.5f;
        click.decay = 0.03f;
        click.gain = 0.7f;
        click.seed = 33u + static_cast<unsigned>(i);
        SynthKit::AddNoise(b, click);
        NoiseHit snap = click;
        snap.mode = Mode::HighPass;
        snap.hz = 5000;
        snap.q = 0.7f;
        snap.decay = 0.006f;
        snap.gain = 0.5f;
        SynthKit::AddNoise(b, snap);
    }
    Tone ring;
    ring.at = 0.1;
    ring.hz = 1250;
    ring.fmRatio = 1.41f;
    ring.fmIndex = 3;
    ring.fmDecay = 0.03f;
    ring.attack = 0.0008f;
    ring.decay = 0;
    ring.sustain = 1;
    ring.gate = 0.002f;
    ring.release = 0.16f;
    ring.gain = 0.25f;
    SynthKit::AddTone(b, ring);
    Tone up;
    up.at = 0.1;
    up.hz = 700;
    up.hzEnd = 1400;
    up.glide = 0.06f;
    up.attack = 0.004f;
    up.decay = 0.08f;
    up.release = 0.05f;
    up.gain = 0.25f;
    SynthKit::AddTone(b, up);
    return b;
}

SampleBuffer RunCues::Star(int i) {
    const int n = std::clamp(i, 1, 3);
    SampleBuffer b = SynthKit::Mono(1.1);
    // E6, G6, C7: the three stars climb a C major chord.
    const float tops[3] = {88, 91, 96};
    const float top = tops[n - 1];
    for (int k = 0; k < n + 1; ++k) {
        const float note = top - 12 + static_cast<float>(k) * (12.0f / static_cast<float>(n));
        SynthKit::AddBell(b, 0.04 * k, MidiToHz(k == n ? top : note), 0.45f + 0.05f * n, 0.32f, 0.8f);
    }
    SynthKit::AddPluck(b, 0, MidiToHz(top - 24), 0.2f, 0.25f);
    NoiseHit sparkle;
    sparkle.mode = Mode::HighPass;
    sparkle.hz = 7500;
    sparkle.attack = 0.01f;
    sparkle.hold = 0.03f * n;
    sparkle.decay = 0.25f + 0.05f * n;
    sparkle.gain = 0.05f;
    sparkle.seed = 40u + static_cast<unsigned>(n);
    SynthKit::AddNoise(b, sparkle);
    SynthKit::Room(b, 0.45f, 0.4f, 0.22f);
    return b;
}

SampleBuffer RunCues::EmptyClick() {
    SampleBuffer b = SynthKit::Mono(0.1);
    // Trigger, then the hammer falling on nothing: dry and small.
    NoiseHit trigger;
    trigger.mode = Mode::HighPass;
    trigger.hz = 3000;
    trigger.decay = 0.006f;
    trigger.gain = 0.5f;
    trigger.seed = 51;
    SynthKit::AddNoise(b, trigger);
    NoiseHit hammer;
    hammer.at = 0.022;
    hammer.hz = 2600;
    hammer.q = 3;
    hammer.decay = 0.015f;
    hammer.gain = 0.8f;
    hammer.seed = 52;
    SynthKit::AddNoise(b, hammer);
    Tone spring;
    spring.at = 0.022;
    spring.hz = 3100;
    spring.attack = 0.0005f;
    spring.decay = 0;
    spring.sustain = 1;
    spring.gate = 0.001f;
    spring.release = 0.025f;
    spring.gain = 0.18f;
    SynthKit::AddTone(b, spring);
    return b;
}

}  // namespace kestrix::synth
