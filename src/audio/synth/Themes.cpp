#include "audio/synth/Themes.h"

#include <cmath>
#include <initializer_list>
#include <thread>
#include <vector>

#include "audio/synth/Instruments.h"
#include "engine/audio/synth/Biquad.h"
#include "engine/audio/synth/DenormalGuard.h"
#include "engine/audio/synth/DspMath.h"
#include "engine/audio/synth/Reverb.h"
#include "engine/audio/synth/Sequencer.h"

using kx::dsp::SampleBuffer;
using kx::dsp::Sequencer;
using D = Instruments::Drum;

namespace {

constexpr int kBars = 16;
constexpr float kMenuBpm = 100.0f;
constexpr float kRunBpm = 126.0f;

struct Step {
    double step;
    double length;
    float midi;
};

// Adds a phrase (steps within its bars) starting at `bar`.
void Phrase(Sequencer& s, int track, int bar, std::initializer_list<Step> notes, float velocity) {
    for (const Step& n : notes) s.Note(track, bar * 16.0 + n.step, n.length, n.midi, velocity);
}

void Chord(Sequencer& s, int track, double step, double length, const std::vector<float>& notes, float velocity) {
    for (float n : notes) s.Note(track, step, length, n, velocity);
}

// One hit of a drum pattern: its step within the bar, velocity and drum.
struct Hit {
    double step;
    float velocity;
    D drum;
};

void Hits(Sequencer& s, int track, double barStart, std::initializer_list<Hit> hits) {
    for (const Hit& h : hits) s.Note(track, barStart + h.step, 1, 60, h.velocity, h.drum);
}

// Dry mix plus a reverb of the send bus. The reverb first runs over the end of the loop so that
// its state at the start is the one it has at the end: no seam. It runs on its own thread while
// the dry mix is equalised (the reverb stays out of the equaliser: it is dark enough).
SampleBuffer MasterLoop(Sequencer::Output out, float size, float damping, float loudness) {
    SampleBuffer& mix = out.dry;
    const std::int64_t n = mix.frames();
    SampleBuffer wet(2, mix.sampleRate(), n);
    std::thread reverb([&] {
        const kx::dsp::DenormalGuard flushDenormals;
        kx::dsp::Reverb rev(static_cast<float>(mix.sampleRate()));
        rev.Set(size, damping, 1.0f);
        const std::int64_t prime = std::min<std::int64_t>(n, mix.FramesOf(3.0));
        float l = 0, r = 0;
        for (std::int64_t i = n - prime; i < n; ++i) rev.Process(out.send.at(i, 0), l, r);
        for (std::int64_t i = 0; i < n; ++i) {
            rev.Process(out.send.at(i, 0), l, r);
            wet.at(i, 0) = l;
            wet.at(i, 1) = r;
        }
    });
    {
        // Tone: less boom, more presence (small speakers). The filters also warm up on the end
        // of the loop first.
        const kx::dsp::DenormalGuard flushDenormals;
        for (int c = 0; c < 2; ++c) {
            kx::dsp::Biquad low(kx::dsp::Biquad::Type::LowShelf, 140.0f, 0.7f, Themes::kRate, -3.5f);
            kx::dsp::Biquad high(kx::dsp::Biquad::Type::HighShelf, 2500.0f, 0.7f, Themes::kRate, 5.0f);
            const std::int64_t warm = std::min<std::int64_t>(n, mix.FramesOf(0.5));
            for (std::int64_t i = n - warm; i < n; ++i) high.Process(low.Process(mix.at(i, c)));
            for (std::int64_t i = 0; i < n; ++i) mix.at(i, c) = high.Process(low.Process(mix.at(i, c)));
        }
    }
    reverb.join();
    mix.Add(wet, 0);
    // DC: the mean only (a filter would leave a seam at the wrap).
    for (int c = 0; c < 2; ++c) {
        double mean = 0;
        for (std::int64_t i = 0; i < n; ++i) mean += mix.at(i, c);
        mean /= static_cast<double>(n);
        for (std::int64_t i = 0; i < n; ++i) mix.at(i, c) -= static_cast<float>(mean);
    }
    // Glue: a touch of saturation, then loudness and a looped limiter.
    for (float& s : mix.data()) s = kx::dsp::SoftClip(s * 1.1f) / 1.1f;
    mix.NormalizeLoudness(loudness, -1.5f, 4.0f);
    mix.Limit(-1.5f, 0.003, 0.12, true);
    return std::move(out.dry);
}

SampleBuffer Menu(int threads) {
    Sequencer s(kMenuBpm);
    s.SetSwing(0.12);
    const int drums = s.AddTrack("drums", Instruments::Drums(true), {0.55f, 0.0f, 0.12f, 0.0f, 0.5, true});
    const int shaker = s.AddTrack("shaker", Instruments::Drums(true), {0.4f, 0.5f, 0.2f, 0.0f, 0.2, true});
    const int bass = s.AddTrack("bass", Instruments::SoftBass(), {0.8f, 0.0f, 0.05f, 0.15f, 0.3});
    const int keys = s.AddTrack("keys", Instruments::ElectricPiano(), {0.32f, -0.2f, 0.35f, 0.1f, 0.6});
    const int bell = s.AddTrack("bell", Instruments::Bell(), {0.3f, 0.25f, 0.5f, 0.0f, 2.5, true});
    const int mallet = s.AddTrack("mallet", Instruments::Mallet(), {0.22f, -0.55f, 0.35f, 0.0f, 1.2, true});
    s.SetDuckTrigger(drums, 0.18);

    // Chords: bars 1-8 twice F maj7, D m7, Bb maj9, C sus / C; bars 9-12 Bb, A m7, G m7, C;
    // bars 13-16 as bars 1-4.
    struct Bar {
        float root;
        std::vector<float> chord;
        std::vector<float> resolve;  // second half of a sus bar, else empty
    };
    const Bar f{41, {53, 57, 60, 64}, {}}, dm{38, {50, 57, 60, 65}, {}}, bb{34, {50, 53, 57, 60}, {}},
        c{36, {48, 53, 55, 58}, {48, 52, 55, 58}}, am{33, {52, 55, 57, 60}, {}}, gm{31, {50, 53, 55, 58}, {}};
    const Bar* bars[kBars] = {&f, &dm, &bb, &c, &f, &dm, &bb, &c, &bb, &am, &gm, &c, &f, &dm, &bb, &c};
    for (int b = 0; b < kBars; ++b) {
        const Bar& bar = *bars[b];
        const double o = b * 16.0;
        Chord(s, keys, o + 0, 6, bar.chord, 0.85f);
        if (bar.resolve.empty()) {
            Chord(s, keys, o + 6, 4, bar.chord, 0.6f);
            Chord(s, keys, o + 10, 6, bar.chord, 0.7f);
        } else {
            Chord(s, keys, o + 6, 2, bar.chord, 0.6f);
            Chord(s, keys, o + 8, 8, bar.resolve, 0.75f);
        }
        s.Note(bass, o + 0, 5, bar.root, 0.95f);
        s.Note(bass, o + 6, 2, bar.root + 7, 0.7f);
        s.Note(bass, o + 8, 4, bar.root, 0.85f);
        s.Note(bass, o + 14, 2, bar.root + 12, 0.6f);
        // Kit: kick on 1 and the and-of-3, rim on 2 and 4, shaker eighths; hats in the second half.
        Hits(s, drums, o, {{0, 0.9f, D::Kick}, {10, 0.7f, D::Kick}, {4, 0.7f, D::Rim}, {12, 0.75f, D::Rim}});
        for (int k = 0; k < 8; ++k) s.Note(shaker, o + 2 * k, 1, 60, k % 2 ? 0.8f : 0.45f, D::Shaker);
        if (b >= 8)
            for (int k = 0; k < 16; k += 2) s.Note(drums, o + k + 1, 1, 60, 0.3f, D::ClosedHat);
        if (b == 15)  // a little fill back to the top
            Hits(s, drums, o, {{13, 0.5f, D::Snare}, {14, 0.6f, D::Snare}, {15, 0.75f, D::Snare}});
    }
    // The tune, F major pentatonic, on the bell: phrase A (bars 5-8, 13-16), phrase B (9-12).
    auto phraseA = [&](int bar) {
        Phrase(s, bell, bar, {{0, 3, 81}, {3, 3, 84}, {6, 2, 81}, {8, 4, 79}, {12, 4, 77}}, 0.8f);
        Phrase(s, bell, bar + 1, {{0, 4, 74}, {4, 2, 77}, {6, 2, 79}, {8, 8, 81}}, 0.75f);
        Phrase(s, bell, bar + 2, {{0, 3, 84}, {3, 3, 86}, {6, 2, 84}, {8, 4, 81}, {12, 2, 79}, {14, 2, 77}}, 0.8f);
        Phrase(s, bell, bar + 3, {{0, 6, 79}, {6, 2, 76}, {8, 4, 79}}, 0.7f);
    };
    phraseA(4);
    Phrase(s, bell, 8, {{0, 4, 86}, {4, 2, 84}, {6, 2, 81}, {8, 6, 77}}, 0.8f);
    Phrase(s, bell, 9, {{0, 2, 76}, {2, 2, 79}, {4, 4, 81}, {8, 8, 84}}, 0.75f);
    Phrase(s, bell, 10, {{0, 4, 82}, {4, 2, 81}, {6, 2, 79}, {8, 6, 74}}, 0.8f);
    Phrase(s, bell, 11, {{0, 3, 76}, {3, 3, 79}, {6, 6, 84}}, 0.75f);
    phraseA(12);
    // The mallet answers in bars 9-16 with broken chords.
    for (int b = 8; b < kBars; ++b) {
        const Bar& bar = *bars[b];
        int k = 0;
        for (float n : bar.chord) {
            s.Note(mallet, b * 16.0 + 2 + 4 * k, 2, n + 12, k % 2 ? 0.5f : 0.65f);
            ++k;
        }
    }
    return MasterLoop(s.RenderLoop(kBars, Themes::kRate, threads), 0.72f, 0.5f, -21.0f);
}

SampleBuffer Run(int threads) {
    Sequencer s(kRunBpm);
    const double step = s.stepSeconds();
    const int drums = s.AddTrack("drums", Instruments::Drums(false), {0.75f, 0.0f, 0.08f, 0.0f, 0.5, true});
    const int hats = s.AddTrack("hats", Instruments::Drums(false), {0.5f, 0.35f, 0.12f, 0.0f, 0.4, true});
    const int fx = s.AddTrack("fx", Instruments::Drums(false), {0.3f, 0.0f, 0.4f, 0.0f, 0.3});
    const int bass = s.AddTrack("bass", Instruments::PluckBass(), {0.55f, 0.0f, 0.0f, 0.35f, 0.15});
    const int pad = s.AddTrack("pad", Instruments::Pad(), {0.28f, 0.0f, 0.4f, 0.75f, 0.6});
    const int arp =
        s.AddTrack("arp", Instruments::Arp(static_cast<float>(step * 3)), {0.2f, 0.55f, 0.3f, 0.3f, 1.8, true});
    const int lead =
        s.AddTrack("lead", Instruments::Lead(static_cast<float>(step * 3)), {0.3f, -0.15f, 0.3f, 0.1f, 1.4});
    s.SetDuckTrigger(drums, 0.16);

    // A m, F, C, G.
    struct Bar {
        float root;
        std::vector<float> pad;
        float arp[4];
    };
    const Bar am{45, {57, 60, 64, 69}, {69, 72, 76, 81}}, f{41, {57, 60, 65, 69}, {65, 69, 72, 77}},
        c{48, {55, 60, 64, 67}, {67, 72, 76, 79}}, g{43, {55, 59, 62, 67}, {67, 71, 74, 79}};
    const Bar* cycle[4] = {&am, &f, &c, &g};
    static constexpr int kArpOrder[16] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 1, 2};
    for (int b = 0; b < kBars; ++b) {
        const Bar& bar = *cycle[b % 4];
        const double o = b * 16.0;
        Chord(s, pad, o, 16, bar.pad, 0.75f);
        for (int k = 0; k < 8; ++k) {
            const bool up = k == 3 || k == 7;
            s.Note(bass, o + 2 * k, 1.6, bar.root + (up ? 12.0f : 0.0f), k % 2 ? 0.75f : 0.95f);
        }
        for (int k = 0; k < 16; ++k) s.Note(arp, o + k, 1, bar.arp[kArpOrder[k]], k % 4 == 0 ? 0.9f : 0.6f);
        for (int k = 0; k < 4; ++k) s.Note(drums, o + 4 * k, 1, 60, 0.95f, D::Kick);
        Hits(s, drums, o, {{4, 0.85f, D::Clap}, {12, 0.9f, D::Clap}});
        for (int k = 0; k < 4; ++k)
            s.Note(hats, o + 4 * k + 2, 1, 60, 0.85f, b % 2 && k == 3 ? D::OpenHat : D::ClosedHat);
        if (b >= 4)
            for (int k = 0; k < 16; k += 2) s.Note(hats, o + k + 1, 1, 60, 0.3f, D::ClosedHat);
        if (b == 15) {
            for (int k = 8; k < 16; ++k) s.Note(drums, o + k, 1, 60, 0.35f + 0.07f * (k - 8), D::Snare);
            s.Note(fx, o, 16, 60, 0.8f, D::Riser);
        }
    }
    auto hookA = [&](int bar) {
        Phrase(s, lead, bar, {{0, 2, 76}, {2, 2, 81}, {4, 3, 84}, {7, 1, 83}, {8, 2, 81}, {10, 2, 76}, {12, 4, 79}},
               0.85f);
        Phrase(s, lead, bar + 1, {{0, 3, 77}, {3, 3, 81}, {6, 2, 84}, {8, 4, 81}, {12, 2, 79}, {14, 2, 77}}, 0.8f);
        Phrase(s, lead, bar + 2,
               {{0, 2, 76}, {2, 2, 79}, {4, 4, 84}, {8, 2, 86}, {10, 2, 88}, {12, 2, 86}, {14, 2, 84}}, 0.85f);
        Phrase(s, lead, bar + 3, {{0, 4, 83}, {4, 2, 86}, {6, 2, 83}, {8, 6, 79}}, 0.8f);
    };
    hookA(4);
    Phrase(s, lead, 8, {{0, 1, 81}, {2, 1, 81}, {3, 2, 84}, {6, 2, 88}, {8, 2, 86}, {10, 2, 84}, {12, 4, 81}}, 0.9f);
    Phrase(s, lead, 9, {{0, 1, 81}, {2, 1, 81}, {3, 2, 84}, {6, 2, 89}, {8, 2, 88}, {10, 2, 84}, {12, 4, 81}}, 0.9f);
    Phrase(s, lead, 10, {{0, 1, 79}, {2, 1, 79}, {3, 2, 84}, {6, 2, 88}, {8, 4, 91}, {12, 4, 88}}, 0.9f);
    Phrase(s, lead, 11, {{0, 2, 86}, {2, 2, 83}, {4, 4, 79}, {8, 2, 86}, {10, 2, 83}, {12, 2, 79}, {14, 2, 83}}, 0.85f);
    hookA(12);
    return MasterLoop(s.RenderLoop(kBars, Themes::kRate, threads), 0.55f, 0.55f, -20.0f);
}

double Seconds(Themes::Kind kind) {
    const Sequencer s(kind == Themes::Kind::Menu ? kMenuBpm : kRunBpm);
    return s.LoopSeconds(kBars);
}

}  // namespace

std::int64_t Themes::Frames(Kind kind) { return static_cast<std::int64_t>(std::llround(Seconds(kind) * kRate)); }

SampleBuffer Themes::Make(Kind kind, int threads) { return kind == Kind::Menu ? Menu(threads) : Run(threads); }
