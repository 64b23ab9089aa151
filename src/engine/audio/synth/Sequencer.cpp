/*
 * Turns notes on a step grid into a seamless loop with a stereo mix and a mono send. Tracks and
 * notes are collected first; RenderLoop then places each note in time, renders the distinct ones
 * in parallel and sums them on the calling thread. Notes that share a key share one rendered
 * sample block. Tracks must not change while a render runs, because its jobs point straight at the
 * stored notes.
 */
#include "engine/audio/synth/Sequencer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <thread>

#include "engine/audio/synth/DenormalGuard.h"
#include "engine/audio/synth/DspMath.h"

namespace kx::dsp {

Sequencer::Sequencer(float bpm, int stepsPerBeat, int beatsPerBar)
    : bpm_(std::clamp(bpm, 20.0f, 400.0f)),
      stepsPerBeat_(std::max(1, stepsPerBeat)),
      beatsPerBar_(std::max(1, beatsPerBar)) {}

// The returned index is the handle for Note and SetDuckTrigger. It also enters the noise seed, so
// adding tracks in another order changes their noise.
int Sequencer::AddTrack(std::string name, Instrument instrument, TrackSettings settings) {
    tracks_.push_back(Track{std::move(name), std::move(instrument), settings, {}});
    return static_cast<int>(tracks_.size()) - 1;
}

void Sequencer::Note(int track, double step, double lengthSteps, float midi, float velocity, int variant) {
    // Bad notes are dropped silently. The negated comparison also rejects a NaN length, which a
    // plain "<= 0" would let through.
    if (track < 0 || track >= trackCount() || !(lengthSteps > 0) || !std::isfinite(step)) return;
    tracks_[static_cast<std::size_t>(track)].notes.push_back(
        SeqNote{step, lengthSteps, midi, std::clamp(velocity, 0.0f, 1.0f), variant});
}

void Sequencer::SetDuckTrigger(int track, double release) {
    // The index is checked at render time, so the trigger may be set before its track exists; an
    // index out of range means no ducking.
    duckTrigger_ = track;
    duckRelease_ = std::max(0.01, release);
}

std::size_t Sequencer::noteCount() const {
    std::size_t n = 0;
    for (const Track& t : tracks_) n += t.notes.size();
    return n;
}

double Sequencer::StepTime(double step) const {
    const double whole = std::floor(step);
    double t = step;
    // Fractions move with their whole step: with swing 0.2, step 1.5 plays at 1.7, which is 0.2125
    // s at 120 bpm with four steps per beat. Testing against 0 also catches negative odd steps,
    // whose remainder is -1.
    if (static_cast<long long>(whole) % 2 != 0) t += swing_;
    return t * stepSeconds();
}

std::vector<float> Sequencer::DuckShape(std::int64_t loopFrames, int sampleRate) const {
    std::vector<float> duck(static_cast<std::size_t>(loopFrames), 0.0f);
    if (duckTrigger_ < 0 || duckTrigger_ >= trackCount()) return duck;
    // Target: 1 at each trigger, falling exponentially; the latest trigger wins.
    std::vector<std::int64_t> starts;
    for (const SeqNote& n : tracks_[static_cast<std::size_t>(duckTrigger_)].notes)
        starts.push_back(
            ((static_cast<std::int64_t>(std::llround(StepTime(n.step) * sampleRate)) % loopFrames) + loopFrames) %
            loopFrames);
    if (starts.empty()) return duck;
    std::sort(starts.begin(), starts.end());
    const float fall = std::exp(-1.0f / static_cast<float>(duckRelease_ * sampleRate));
    const float rise = SmoothingCoefficient(0.006f, static_cast<float>(sampleRate));  // no click at the dip
    std::vector<float> target(static_cast<std::size_t>(loopFrames));
    float v = 0;
    std::size_t next = 0;
    // The first lap finds what the last trigger leaves over at the loop's end; the second starts
    // from that and overwrites the first, so the curve meets itself at the wrap.
    for (int lap = 0; lap < 2; ++lap)
        for (std::int64_t f = 0; f < loopFrames; ++f) {
            if (f == 0) next = 0;
            v *= fall;
            // A loop, not an if, so that triggers on the same frame are all consumed; one left
            // behind would block the later ones.
            while (next < starts.size() && starts[next] == f) {
                v = 1.0f;
                ++next;
            }
            target[static_cast<std::size_t>(f)] = v;
        }
    float d = 0;
    for (int lap = 0; lap < 2; ++lap)
        for (std::int64_t f = 0; f < loopFrames; ++f) {
            const float t = target[static_cast<std::size_t>(f)];
            // Only the rise is smoothed; on the way down the curve follows the target, which
            // already falls gradually.
            d = t > d ? d + (t - d) * rise : t;
            duck[static_cast<std::size_t>(f)] = d;
        }
    return duck;
}

Sequencer::Placement Sequencer::Place(int index, const SeqNote& n, int sampleRate) const {
    const Track& track = tracks_[static_cast<std::size_t>(index)];
    const double start = StepTime(n.step);
    // Measured between swung times, so length varies with position: at swing 0.2 a one-step note
    // lasts 1.2 steps from step 0 but 0.8 from step 1.
    const double gate = StepTime(n.step + n.length) - start;
    Placement p;
    p.start = static_cast<std::int64_t>(std::llround(start * sampleRate));
    p.gate = track.settings.percussive ? 0.0 : gate;
    // Rounding decides which notes share a render: pitch to a cent, gate to a frame, velocity to
    // 127 levels. Percussive notes get gate 0, so their length does not split them.
    p.key = NoteKey{static_cast<int>(std::lround(n.midi * 100)),
                    track.settings.percussive ? 0 : static_cast<std::int64_t>(std::llround(gate * sampleRate)),
                    static_cast<int>(std::lround(n.velocity * 127)), n.variant};
    return p;
}

void Sequencer::RenderNote(int index, const SeqNote& n, const Placement& p, int sampleRate,
                           std::vector<float>& out) const {
    // Runs on several threads at once and writes only to `out`, so an instrument must cope with
    // concurrent calls too.
    const DenormalGuard flushDenormals;
    const Track& track = tracks_[static_cast<std::size_t>(index)];
    const std::int64_t tailFrames = static_cast<std::int64_t>(track.settings.tail * sampleRate);
    out.assign(static_cast<std::size_t>(std::max<std::int64_t>(1, p.key.gateFrames + tailFrames)), 0.0f);
    // Unsigned arithmetic: the hash may wrap.
    const auto u = [](auto v) { return static_cast<std::uint32_t>(v); };
    // The seed comes from the key and track, not from position or thread, so repeated renders get
    // the same noise. Setting the lowest bit below keeps it from being zero.
    const std::uint32_t seed = (u(p.key.cents) * 73856093u) ^ (u(p.key.gateFrames) * 19349663u) ^
                               (u(p.key.velocity) * 83492791u) ^ (u(n.variant) * 2654435761u) ^ (u(index) * 97u);
    const NoteRender r{
        n.midi, MidiToHz(n.midi), n.velocity, p.gate, n.variant, seed | 1u, static_cast<float>(sampleRate)};
    track.instrument(out, r);
}

Sequencer::Output Sequencer::RenderLoop(int bars, int sampleRate, int threads) const {
    // At least one bar and one frame, since positions are later taken modulo this length. Two bars
    // of four beats at 120 bpm last 4 s, or 176400 frames at 44.1 kHz.
    const std::int64_t loopFrames =
        std::max<std::int64_t>(1, std::llround(LoopSeconds(std::max(1, bars)) * sampleRate));
    Output out{SampleBuffer(2, sampleRate, loopFrames), SampleBuffer(1, sampleRate, loopFrames)};
    const int n = trackCount();

    // Every distinct note of every track is one job, so a heavy track spreads over all workers.
    struct Job {
        int track;
        const SeqNote* note;
        Placement place;
        std::vector<float> samples;
    };
    std::vector<Job> jobs;
    std::vector<std::vector<std::pair<std::int64_t, std::size_t>>> uses(static_cast<std::size_t>(n));  // start, job
    for (int t = 0; t < n; ++t) {
        std::map<NoteKey, std::size_t> seen;
        for (const SeqNote& note : tracks_[static_cast<std::size_t>(t)].notes) {
            const Placement p = Place(t, note, sampleRate);
            // jobs.size() is the index a new job will get; for a known key emplace leaves the map
            // alone and returns the earlier job's index.
            auto [it, fresh] = seen.emplace(p.key, jobs.size());
            if (fresh) jobs.push_back(Job{t, &note, p, {}});
            uses[static_cast<std::size_t>(t)].emplace_back(p.start, it->second);
        }
    }
    const unsigned hw = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = threads > 0 ? static_cast<unsigned>(threads) : std::min(hw, 12u);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each job to one worker, and the vector no longer grows, so
        // workers fill their own samples without a lock.
        for (std::size_t j = next++; j < jobs.size(); j = next++)
            RenderNote(jobs[j].track, *jobs[j].note, jobs[j].place, sampleRate, jobs[j].samples);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: four threads means three extra.
    for (unsigned w = 1; w < workers; ++w) pool.emplace_back(work);
    const std::vector<float> duck = DuckShape(loopFrames, sampleRate);  // meanwhile, on this thread
    work();
    // The samples may be read only after the joins.
    for (std::thread& t : pool) t.join();

    // Lay the notes out, track by track, then mix.
    std::vector<float> track(static_cast<std::size_t>(loopFrames));
    // Summing in a fixed order on one thread keeps float rounding independent of how the jobs were
    // shared out.
    for (int t = 0; t < n; ++t) {
        std::fill(track.begin(), track.end(), 0.0f);
        for (const auto& [at, job] : uses[static_cast<std::size_t>(t)]) {
            // A note longer than the loop laps it and adds onto itself.
            std::int64_t dst = ((at % loopFrames) + loopFrames) % loopFrames;
            for (float v : jobs[job].samples) {
                track[static_cast<std::size_t>(dst)] += v;
                if (++dst == loopFrames) dst = 0;
            }
        }
        const TrackSettings& s = tracks_[static_cast<std::size_t>(t)].settings;
        if (s.duck > 0)
            for (std::int64_t f = 0; f < loopFrames; ++f)
                track[static_cast<std::size_t>(f)] *= 1.0f - s.duck * duck[static_cast<std::size_t>(f)];
        out.dry.Add(std::span<const float>(track), 0, s.gain, s.pan);
        // The send is taken after ducking and follows the track's gain, but pan does not affect
        // it.
        if (s.send > 0) out.send.Add(std::span<const float>(track), 0, s.gain * s.send);
    }
    return out;
}

}  // namespace kx::dsp
