/*
 * Builds short interface sounds by layering tones, bells, plucks and noise into a new mono buffer
 * that goes back to the caller by value. A cue first picks a length, then adds its layers at
 * offsets from the buffer's start, and where it wants a room runs that last, in place, so that it
 * covers the whole mix. Layers are tied together only by their times and pitches, so moving one
 * usually means moving its partners. Cues share no state and can be built in any order.
 */
#include "audio/synth/UiCues.h"

#include "audio/synth/SynthKit.h"
#include "engine/audio/synth/DspMath.h"

using kx::dsp::MidiToHz;
using kx::dsp::SampleBuffer;
using Mode = kx::dsp::Svf::Mode;
using Tone = SynthKit::Tone;
using NoiseHit = SynthKit::NoiseHit;
using Wave = SynthKit::Wave;

// Note numbers used below.
namespace {
// One unit is a semitone, so 12 is an octave and offsets can be added before MidiToHz: A5 is 81,
// an octave over the 69 of concert A, hence 880 Hz.
constexpr float C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84, E6 = 88, G6 = 91, C7 = 96,
                E7 = 100, G4 = 67, Fs4 = 66, F4 = 65, E4 = 64, C4 = 60, Ds4 = 63;

// A short sine "tock": the body of every tap sound.
void Tock(SampleBuffer& b, double at, float hz, float decay, float gain) {
    // The pitch starts 1.6 times too high and falls to `hz` in 6 ms, which gives the knock: 1050
    // starts at 1680. With no decay and full sustain, the level stays up until the 2 ms gate ends,
    // and the `decay` argument is really the release, so a 0.055 s tock lasts 0.057 s. The gate
    // has to be given, as 0 would mean attack plus decay.
    SynthKit::AddTone(b, {.at = at,
                          .hz = hz * 1.6f,
                          .hzEnd = hz,
                          .glide = 0.006f,
                          .drop = true,
                          .attack = 0.0005f,
                          .decay = 0,
                          .sustain = 1,
                          .release = decay,
                          .gate = 0.002f,
                          .gain = gain});
}

// The pop-ups: a swoop with a triangle an octave under it, and a breath of air swept the same way.
SampleBuffer Swoop(const Tone& swoop, const NoiseHit& air) {
    // The length is fixed, so the layers passed in have to end within it. The present ones do: the
    // tones take gate 0.1 + release 0.1 = 0.2 s, the longer air 0.03 + 0.14 = 0.17 s.
    SampleBuffer b = SynthKit::Mono(0.32);
    SynthKit::AddTone(b, swoop);
    // Both ends of the glide are halved, so 360 to 1150 Hz becomes 180 to 575 and the layers stay
    // an octave apart all the way. The envelope is copied too, but the gain below is absolute: a
    // louder swoop does not raise this layer.
    Tone under = swoop.Transposed(0.5f);
    under.wave = Wave::Triangle;
    under.gain = 0.25f;
    SynthKit::AddTone(b, under);
    SynthKit::AddNoise(b, air);
    return b;
}
}  // namespace

SampleBuffer UiCues::ButtonClick() {
    SampleBuffer b = SynthKit::Mono(0.12);
    Tock(b, 0, 1050, 0.055f, 0.8f);
    // 525 Hz is half the pitch the tock settles on, so this adds body an octave below it; change
    // the two together.
    SynthKit::AddTone(b, {.hz = 525,
                          .wave = Wave::Triangle,
                          .attack = 0.001f,
                          .decay = 0,
                          .sustain = 1,
                          .release = 0.04f,
                          .gate = 0.002f,
                          .gain = 0.35f});
    // With no mode given this is a band-pass hit. The noise hits here use different seeds, 11 to
    // 22, so that layers and cues do not repeat the same noise; give a new hit an unused one.
    SynthKit::AddNoise(b, {.hz = 4200, .q = 1.2f, .decay = 0.008f, .gain = 0.22f, .seed = 11});
    return b;
}

SampleBuffer UiCues::Slider() {
    SampleBuffer b = SynthKit::Mono(0.08);
    Tock(b, 0, 1900, 0.028f, 0.7f);
    // An octave under the first tock and shorter, 0.022 s against 0.03, so the tick ends on its
    // high note.
    Tock(b, 0, 950, 0.02f, 0.3f);
    SynthKit::AddNoise(b, {.mode = Mode::HighPass, .hz = 6000, .decay = 0.005f, .gain = 0.18f, .seed = 12});
    return b;
}

SampleBuffer UiCues::PlayButton() {
    SampleBuffer b = SynthKit::Mono(0.7);
    // Sustain is left at 0 and the gate at attack + decay = 0.051 s, so the decay alone takes this
    // blip to silence. The 0.045 s glide fits inside that, which lets the rise finish while it can
    // still be heard.
    SynthKit::AddTone(
        b,
        {.hz = 280, .hzEnd = 820, .glide = 0.045f, .attack = 0.001f, .decay = 0.05f, .release = 0.04f, .gain = 0.55f});
    SynthKit::AddBell(b, 0.035, MidiToHz(G5), 0.35f, 0.45f, 0.7f);
    SynthKit::AddBell(b, 0.115, MidiToHz(C6), 0.5f, 0.55f, 0.8f);
    // Struck together with the C6 bell, an octave below it, to give the arrival some weight. The
    // hiss that follows starts 5 ms earlier because its 10 ms attack needs time to build.
    SynthKit::AddPluck(b, 0.115, MidiToHz(C5), 0.25f, 0.3f);
    SynthKit::AddNoise(
        b, {.at = 0.11, .mode = Mode::HighPass, .hz = 7500, .attack = 0.01f, .decay = 0.2f, .gain = 0.06f, .seed = 13});
    SynthKit::Room(b, 0.35f, 0.5f, 0.18f);
    return b;
}

SampleBuffer UiCues::PopUpUp() {
    // The glide outlasts the gate, 0.12 s against 0.1, so the pitch is still rising as the sound
    // fades and the swoop never settles on a note.
    return Swoop({.hz = 360,
                  .hzEnd = 1150,
                  .glide = 0.12f,
                  .attack = 0.004f,
                  .decay = 0.06f,
                  .sustain = 0.7f,
                  .release = 0.1f,
                  .gate = 0.1f,
                  .gain = 0.7f},
                 {.hz = 1500,
                  .hzEnd = 5500,
                  .sweep = 0.15f,
                  .q = 1.5f,
                  .attack = 0.03f,
                  .decay = 0.14f,
                  .gain = 0.1f,
                  .seed = 14});
}

SampleBuffer UiCues::PopUpDown() {
    // The opening swoop turned round: pitch and air both fall, and again the glide (0.13 s) runs
    // on into the release.
    return Swoop({.hz = 1000,
                  .hzEnd = 320,
                  .glide = 0.13f,
                  .attack = 0.004f,
                  .decay = 0.06f,
                  .sustain = 0.65f,
                  .release = 0.1f,
                  .gate = 0.1f,
                  .gain = 0.7f},
                 {.hz = 4500,
                  .hzEnd = 1200,
                  .sweep = 0.15f,
                  .q = 1.5f,
                  .attack = 0.02f,
                  .decay = 0.13f,
                  .gain = 0.1f,
                  .seed = 15});
}

SampleBuffer UiCues::Buy() {
    SampleBuffer b = SynthKit::Mono(0.8);
    SynthKit::AddTone(b, {.hz = 210,
                          .hzEnd = 120,
                          .glide = 0.02f,
                          .drop = true,
                          .attack = 0.001f,
                          .decay = 0,
                          .sustain = 1,
                          .release = 0.07f,
                          .gate = 0.002f,
                          .gain = 0.5f});
    SynthKit::AddBell(b, 0.0, MidiToHz(G6), 0.35f, 0.45f);
    // A fourth above the first bell and 75 ms later. The hiss below starts at 0.07 and peaks 2 ms
    // after, so it leads into this strike.
    SynthKit::AddBell(b, 0.075, MidiToHz(C7), 0.6f, 0.55f);
    SynthKit::AddNoise(
        b,
        {.at = 0.07, .mode = Mode::HighPass, .hz = 8000, .attack = 0.002f, .decay = 0.3f, .gain = 0.08f, .seed = 16});
    SynthKit::Room(b, 0.3f, 0.4f, 0.15f);
    return b;
}

SampleBuffer UiCues::LevelDefeat() {
    // A gentle "wah wah wah waaah" down by semitones: a let-down, not a punishment.
    SampleBuffer b = SynthKit::Mono(1.6);
    const float notes[4] = {G4, Fs4, F4, E4};
    for (int i = 0; i < 4; ++i) {
        // Each of the first three notes lasts gate 0.2 + release 0.06 = 0.26 s, exactly the
        // spacing, so one ends as the next begins; change the three values together. The low-pass
        // opening from 500 to 1700 Hz in 0.09 s makes the "w" of each "wah".
        Tone t{.at = 0.26 * i,
               .hz = MidiToHz(notes[i]),
               .wave = Wave::Saw,
               .attack = 0.02f,
               .decay = 0.1f,
               .sustain = 0.7f,
               .release = 0.06f,
               .gate = 0.2f,
               .gain = 0.45f,
               .detuneCents = 7,
               .lowpass = 500,
               .lowpassEnd = 1700,
               .lowpassTime = 0.09f,
               .q = 2.0f};
        // Vibrato depth defaults to 0, so the earlier notes stay steady. Here it waits 0.15 s, so
        // the pitch is heard plain before it wavers.
        if (i == 3) {  // the "waaah": held, and wavering
            t.release = 0.25f;
            t.gate = 0.6f;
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
    const float chord[4] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) {
        // Notes start 0.085 s apart but last 0.08 + 0.1 = 0.18 s, so neighbours overlap and the
        // run sounds connected.
        SynthKit::AddTone(b, {.at = 0.085 * i,
                              .hz = MidiToHz(chord[i]),
                              .wave = Wave::Square,
                              .attack = 0.002f,
                              .decay = 0.12f,
                              .sustain = 0.3f,
                              .release = 0.1f,
                              .gate = 0.08f,
                              .gain = 0.22f,
                              .lowpass = 3200,
                              .lowpassEnd = 1400,
                              .lowpassTime = 0.1f});
        SynthKit::AddBell(b, 0.085 * i, MidiToHz(chord[i] + 12), 0.3f, 0.18f, 0.6f);
    }
    // The held chord, warm and a little detuned, with the top bell ringing over it.
    for (float n : chord) {
        // 0.34 is 4 * 0.085, the next beat of the run, so the chord lands in time; a new spacing
        // above moves this start and those of the bell and noise below. Four voices add up, hence
        // the low gain of 0.16 each. They end at 0.34 + 0.7 + 0.45 = 1.49 s, which leaves half a
        // second for the room's tail.
        SynthKit::AddTone(b, {.at = 0.34,
                              .hz = MidiToHz(n),
                              .wave = Wave::Saw,
                              .attack = 0.01f,
                              .decay = 0.3f,
                              .sustain = 0.55f,
                              .release = 0.45f,
                              .gate = 0.7f,
                              .gain = 0.16f,
                              .detuneCents = 9,
                              .vibratoCents = 8,
                              .vibratoDelay = 0.25f,
                              .lowpass = 2600,
                              .lowpassEnd = 1100,
                              .lowpassTime = 0.6f});
    }
    SynthKit::AddBell(b, 0.34, MidiToHz(C7), 0.9f, 0.3f);
    SynthKit::AddBell(b, 0.42, MidiToHz(G6), 0.8f, 0.2f);
    SynthKit::AddNoise(b, {.at = 0.34,
                           .mode = Mode::HighPass,
                           .hz = 7000,
                           .attack = 0.05f,
                           .hold = 0.2f,
                           .decay = 0.6f,
                           .gain = 0.04f,
                           .seed = 17});
    SynthKit::Room(b, 0.55f, 0.5f, 0.25f);
    return b;
}

SampleBuffer UiCues::AlertCount() {
    SampleBuffer b = SynthKit::Mono(0.25);
    const Tone beep{.hz = MidiToHz(A5),
                    .wave = Wave::Square,
                    .attack = 0.003f,
                    .decay = 0.05f,
                    .sustain = 0.6f,
                    .release = 0.05f,
                    .gate = 0.11f,
                    .gain = 0.45f,
                    .lowpass = 2600};
    SynthKit::AddTone(b, beep);
    // The copy brings the beep's envelope, so both start and stop as one sound. It also brings the
    // low-pass, which is opened again because a sine has no overtones to soften.
    Tone top = beep.Transposed(2);
    top.wave = Wave::Sine;
    top.lowpass = 0;
    top.gain = 0.25f;
    SynthKit::AddTone(b, top);
    return b;
}

SampleBuffer UiCues::BestScore() {
    SampleBuffer b = SynthKit::Mono(1.8);
    const float run[6] = {G5, C6, E6, G6, C7, E7};
    for (int i = 0; i < 6; ++i) {
        // Later bells ring longer, from 0.5 up to 1.0, so the top of the run hangs over the chord.
        // The plucks an octave below stay short and keep the steps distinct.
        SynthKit::AddBell(b, 0.06 * i, MidiToHz(run[i]), 0.5f + 0.1f * i, 0.32f);
        SynthKit::AddPluck(b, 0.06 * i, MidiToHz(run[i] - 12), 0.18f, 0.18f);
    }
    // A rising sweep under the run, into the chord.
    SynthKit::AddTone(b, {.hz = 400,
                          .hzEnd = 1600,
                          .glide = 0.36f,
                          .wave = Wave::Triangle,
                          .attack = 0.15f,
                          .decay = 0.1f,
                          .sustain = 0.5f,
                          .release = 0.2f,
                          .gate = 0.36f,
                          .gain = 0.1f});
    const float chord[3] = {C6, E6, G6};
    for (float n : chord) {
        // 0.36 is 6 * 0.06, one step after the last bell, and also where the sweep ends its glide
        // and gate. The noise below starts at 0.3 and is at full level by 0.35, just ahead of the
        // chord.
        SynthKit::AddTone(b, {.at = 0.36,
                              .hz = MidiToHz(n),
                              .wave = Wave::Triangle,
                              .attack = 0.02f,
                              .decay = 0.4f,
                              .sustain = 0.4f,
                              .release = 0.5f,
                              .gate = 0.5f,
                              .gain = 0.14f,
                              .vibratoCents = 10});
    }
    SynthKit::AddNoise(b, {.at = 0.3,
                           .mode = Mode::HighPass,
                           .hz = 8000,
                           .attack = 0.05f,
                           .hold = 0.2f,
                           .decay = 0.7f,
                           .gain = 0.05f,
                           .seed = 18});
    SynthKit::Room(b, 0.6f, 0.45f, 0.28f);
    return b;
}

SampleBuffer UiCues::ChestOpen() {
    SampleBuffer b = SynthKit::Mono(1.6);
    // The lid: a wooden knock and thump.
    SynthKit::AddTone(b, {.hz = 160,
                          .hzEnd = 70,
                          .glide = 0.03f,
                          .drop = true,
                          .attack = 0.001f,
                          .decay = 0,
                          .sustain = 1,
                          .release = 0.18f,
                          .gate = 0.005f,
                          .gain = 0.7f});
    SynthKit::AddNoise(b, {.mode = Mode::LowPass, .hz = 1400, .decay = 0.07f, .gain = 0.5f, .seed = 19});
    // The high q narrows this band around 650 Hz, so the noise takes on a woody pitch, while the
    // low-passed hit above supplies the dull thud.
    SynthKit::AddNoise(b, {.hz = 650, .q = 4, .decay = 0.09f, .gain = 0.3f, .seed = 20});
    // The magic: a rising whoosh and a bright arpeggio.
    SynthKit::AddNoise(b, {.at = 0.06,
                           .hz = 700,
                           .hzEnd = 6500,
                           .sweep = 0.45f,
                           .q = 2.0f,
                           .attack = 0.15f,
                           .hold = 0.1f,
                           .decay = 0.3f,
                           .gain = 0.18f,
                           .pink = true,
                           .seed = 21});
    const float arp[5] = {C6, E6, G6, C7, E7};
    // The bells run from 0.16 to 0.38 s, inside the whoosh's climb, which sweeps from 0.06 to 0.51
    // s and is loudest from 0.21 to 0.31.
    for (int i = 0; i < 5; ++i) SynthKit::AddBell(b, 0.16 + 0.055 * i, MidiToHz(arp[i]), 0.6f, 0.28f);
    SynthKit::Room(b, 0.6f, 0.45f, 0.25f);
    return b;
}

SampleBuffer UiCues::Defeat() {
    SampleBuffer b = SynthKit::Mono(1.0);
    // Falls from 64 to 55, nine semitones. Glide (0.5 s) and filter (0.55 s) both outlast the 0.45
    // s gate, so the sound is still sinking and darkening as it fades out at 0.65 s.
    const Tone bwomp{.hz = MidiToHz(E4),
                     .hzEnd = MidiToHz(C4 - 5),
                     .glide = 0.5f,
                     .wave = Wave::Saw,
                     .attack = 0.01f,
                     .decay = 0.2f,
                     .sustain = 0.6f,
                     .release = 0.2f,
                     .gate = 0.45f,
                     .gain = 0.55f,
                     .detuneCents = 10,
                     .vibratoCents = 25,
                     .vibratoHz = 4.5f,
                     .vibratoDelay = 0.1f,
                     .lowpass = 1500,
                     .lowpassEnd = 350,
                     .lowpassTime = 0.55f,
                     .q = 1.5f};
    SynthKit::AddTone(b, bwomp);
    // Glide and vibrato stay as copied: vibrato is in cents, so the sub wavers by the same
    // interval and keeps its octave. The detune is dropped because a second oscillator this low
    // would beat slowly and make the bass swell.
    Tone sub = bwomp.Transposed(0.5f);
    sub.wave = Wave::Sine;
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
    SynthKit::AddNoise(b, {.hz = 3500, .decay = 0.012f, .gain = 0.2f, .seed = 22});
    SynthKit::AddBell(b, 0.01, MidiToHz(A5 + 7), 0.45f, 0.45f);
    // A5 + 7 is 88, the same note as E6, so this is a quieter, shorter and duller strike on the
    // pitch of the bell above; transpose both together.
    SynthKit::AddBell(b, 0.01, MidiToHz(E6), 0.35f, 0.2f, 0.5f);
    SynthKit::Room(b, 0.35f, 0.4f, 0.15f);
    return b;
}
