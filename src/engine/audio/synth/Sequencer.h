#pragma once
// A small step sequencer for music loops. A loop has a tempo, steps per beat and beats per bar;
// each track has an instrument (a function that renders one note, mono) and notes placed on
// steps. Rendering lays every note at its step; what rings past the end of the loop wraps to its
// start, so the loop is seamless when played over and over. A note of the same pitch, length,
// velocity and variant is rendered once and reused; distinct notes render on worker threads.
//
// Instruments must be pure: the same NoteRender (seed included) must give the same samples.
#include <compare>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/synth/SampleBuffer.h"

namespace kx::dsp {

class Sequencer {
public:
    struct NoteRender {
        float midi;          // MIDI note number (fractions are cents)
        float hz;            // the same as frequency
        float velocity;      // 0..1
        double gate;         // seconds the note is held
        int variant;         // instrument-defined flavour (drum kind, articulation)
        std::uint32_t seed;  // for the note's noise
        float sampleRate;
    };
    // Adds the note into `out` (zeroed, gate + the track's tail long).
    using Instrument = std::function<void(std::span<float> out, const NoteRender& note)>;

    struct TrackSettings {
        float gain = 1.0f;
        float pan = 0.0f;   // -1 left .. 1 right
        float send = 0.0f;  // into the send bus (the reverb)
        float duck = 0.0f;  // 0..1: how far the duck trigger pulls this track down
        double tail = 0.5;  // seconds rendered after the gate (the release)
        // The instrument ignores the note's length (drums, bells, plucks): one render per pitch,
        // velocity and variant, `tail` seconds long, whatever the gate.
        bool percussive = false;
    };

    Sequencer(float bpm, int stepsPerBeat = 4, int beatsPerBar = 4);

    // Delays every second step by `amount` of a step (0 straight .. 0.5 heavy shuffle).
    void SetSwing(double amount) { swing_ = amount; }
    int AddTrack(std::string name, Instrument instrument, TrackSettings settings);
    // A note on `track` at `step` (from the loop start; fractions allowed), held `lengthSteps`.
    void Note(int track, double step, double lengthSteps, float midi, float velocity = 1.0f, int variant = 0);
    // Notes of `track` pull the ducking tracks down, recovering over `release` seconds.
    void SetDuckTrigger(int track, double release);

    double stepSeconds() const { return 60.0 / bpm_ / stepsPerBeat_; }
    int stepsPerBar() const { return stepsPerBeat_ * beatsPerBar_; }
    double LoopSeconds(int bars) const { return stepSeconds() * stepsPerBar() * bars; }
    int trackCount() const { return static_cast<int>(tracks_.size()); }
    std::size_t noteCount() const;

    struct Output {
        SampleBuffer dry;   // stereo mix of every track
        SampleBuffer send;  // mono sum of the sends
    };
    // Renders `bars` bars at `sampleRate` on `threads` threads (0: up to 12, as the machine has).
    Output RenderLoop(int bars, int sampleRate, int threads = 0) const;

private:
    struct SeqNote {
        double step;
        double length;
        float midi;
        float velocity;
        int variant;
    };
    struct Track {
        std::string name;
        Instrument instrument;
        TrackSettings settings;
        std::vector<SeqNote> notes;
    };
    struct NoteKey {
        int cents;
        std::int64_t gateFrames;
        int velocity;
        int variant;
        auto operator<=>(const NoteKey&) const = default;
    };
    struct Placement {
        std::int64_t start = 0;  // frame
        double gate = 0;         // seconds, as the instrument sees it
        NoteKey key{};
    };
    double StepTime(double step) const;
    Placement Place(int index, const SeqNote& note, int sampleRate) const;
    void RenderNote(int index, const SeqNote& note, const Placement& place, int sampleRate,
                    std::vector<float>& out) const;
    std::vector<float> DuckShape(std::int64_t loopFrames, int sampleRate) const;

    float bpm_;
    int stepsPerBeat_;
    int beatsPerBar_;
    double swing_ = 0;
    int duckTrigger_ = -1;
    double duckRelease_ = 0.2;
    std::vector<Track> tracks_;
};

}  // namespace kx::dsp
