#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenInternal.h"

namespace kx {
namespace {

using tween_detail::Channel;
using tween_detail::Getter;
using tween_detail::Setter;
using tween_detail::WobbleParams;

// Sums of float frame times land just short of round durations (50 x 0.02f < 1); without this a
// one-second tween at 50 fps would take 51 frames.
constexpr double kTimeEpsilon = 1e-6;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kShakeSeed = 0x7E3A9C1Du;

enum class Kind : std::uint8_t { Value, RotateAdd, Path, Wobble };

constexpr int kMaxPathPoints = Tween::kMaxPathWaypoints + 1;
constexpr int kMaxPathSamples = Tween::kMaxPathWaypoints * Tween::kMaxPathSubdivisions + 1;
constexpr int kMaxWobbleKeys = Tween::kMaxShakeSwings + 2;

struct PathData {
    std::array<Vector3, kMaxPathPoints> points;  // the start, then the waypoints
    std::array<float, kMaxPathSamples> lengths;  // distance along the polyline at each sample
    int count = 0;
    int subdivisions = 1;
};

struct WobbleData {
    std::array<Vector3, kMaxWobbleKeys> keys;  // offsets from the start, evenly spaced in time; first and last 0
    int count = 0;
    WobbleParams params;
};

struct Record {
    std::uint32_t generation = 1;
    bool alive = false;
    bool started = false;
    bool paused = false;
    bool realTime = false;
    bool relative = false;
    bool snapping = false;
    std::uint8_t busy = 0;  // depth of calls into its getter or setter: the slot may not be reused yet
    Kind kind = Kind::Value;
    Channel channel = Channel::Position;
    Ease ease = Ease::OutQuad;
    float easeParam = kDefaultAmplitude;
    float easePeriod = 0;
    float duration = 0;
    double delay = 0;
    double elapsed = 0;
    Object* target = nullptr;
    Vector4 start{0};
    Vector4 end{0};  // as given until the start, then absolute
    Quaternion startRotation{1, 0, 0, 0};
    std::uint32_t extra = kNone;  // PathData or WobbleData slot
    Getter get;
    Setter set;
    TweenCallback onComplete;
};

// Records live in chunks that never move, so a callback that creates tweens (growing the pool)
// cannot pull a record out from under the code that called it.
constexpr std::uint32_t kChunkBits = 6;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
struct Chunk {
    std::array<Record, kChunkSize> records;
};

struct Entry {
    std::uint32_t index;
    std::uint32_t generation;
};

template <class T>
struct SidePool {
    std::vector<T> items;
    std::vector<std::uint32_t> free;
    std::uint32_t Take() {
        if (free.empty()) {
            items.emplace_back();
            free.reserve(items.capacity());  // so Give never allocates
            return static_cast<std::uint32_t>(items.size() - 1);
        }
        const std::uint32_t i = free.back();
        free.pop_back();
        return i;
    }
    void Give(std::uint32_t i) { free.push_back(i); }
};

struct State {
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<std::uint32_t> free;  // reused last-in first-out
    std::vector<Entry> active;        // update order = creation order; dead entries dropped after each update
    SidePool<PathData> paths;
    SidePool<WobbleData> wobbles;
    int live = 0;
    bool updating = false;
    Rng rng{kShakeSeed};  // the effects' own stream: shakes never disturb the game's seeded Random
};

State& S() {
    // Never destroyed: objects torn down at exit still unbind their tweens through it.
    static State* s = new State;
    return *s;
}

Record& At(std::uint32_t index) { return S().chunks[index >> kChunkBits]->records[index & (kChunkSize - 1)]; }

bool Matches(const Record& r, std::uint32_t generation) { return r.alive && r.generation == generation; }

Record* Find(std::uint32_t index, std::uint32_t generation) {
    State& s = S();
    if (generation == 0 || (index >> kChunkBits) >= s.chunks.size()) return nullptr;
    Record& r = At(index);
    return Matches(r, generation) ? &r : nullptr;
}

void Grow() {
    State& s = S();
    const auto first = static_cast<std::uint32_t>(s.chunks.size() * kChunkSize);
    s.chunks.push_back(std::make_unique<Chunk>());
    const size_t total = s.chunks.size() * kChunkSize;
    s.free.reserve(total);
    // Dead entries linger in `active` until the end of an update: room for one of each per slot.
    s.active.reserve(2 * total);
    for (std::uint32_t i = kChunkSize; i-- > 0;) s.free.push_back(first + i);
}

void DropDeadEntries() {
    std::erase_if(S().active, [](const Entry& e) { return !Matches(At(e.index), e.generation); });
}

// Returns the slot to the pool, unless its getter or setter is still running.
void Recycle(std::uint32_t index) {
    Record& r = At(index);
    if (r.busy != 0) return;
    r.get = nullptr;
    r.set = nullptr;
    r.onComplete = nullptr;
    S().free.push_back(index);
}

Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }

Transform& TargetTransform(const Record& r) { return *static_cast<Transform*>(r.target); }

// --- Paths -----------------------------------------------------------------------------------

Vector3 ControlPoint(const PathData& p, int i) {
    // Past either end the curve mirrors its neighbour, so it leaves the first and enters the last
    // point heading straight along the end segments.
    if (i < 0) return 2.0f * p.points[0] - p.points[1];
    if (i >= p.count)
        return 2.0f * p.points[static_cast<size_t>(p.count - 1)] - p.points[static_cast<size_t>(p.count - 2)];
    return p.points[static_cast<size_t>(i)];
}

Vector3 CurvePoint(const PathData& p, int segment, float u) {
    if (u <= 0.0f) return p.points[static_cast<size_t>(segment)];
    if (u >= 1.0f) return p.points[static_cast<size_t>(segment + 1)];
    const Vector3 p0 = ControlPoint(p, segment - 1), p1 = ControlPoint(p, segment), p2 = ControlPoint(p, segment + 1),
                  p3 = ControlPoint(p, segment + 2);
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

void MeasurePath(PathData& p) {
    const int samples = (p.count - 1) * p.subdivisions;
    p.lengths[0] = 0;
    Vector3 prev = p.points[0];
    for (int i = 1; i <= samples; ++i) {
        const int segment = (i - 1) / p.subdivisions;
        const float u = static_cast<float>(i - segment * p.subdivisions) / static_cast<float>(p.subdivisions);
        const Vector3 q = CurvePoint(p, segment, u);
        p.lengths[static_cast<size_t>(i)] = p.lengths[static_cast<size_t>(i - 1)] + glm::length(q - prev);
        prev = q;
    }
}

// The point `progress` (0..1) of the way along the path, by length. It moves on the measured
// polyline itself, so the speed is exactly constant; every waypoint is one of its corners.
Vector3 PathPoint(const PathData& p, float progress) {
    if (p.count < 2) return p.points[0];
    const int samples = (p.count - 1) * p.subdivisions;
    if (progress >= 1.0f) return p.points[static_cast<size_t>(p.count - 1)];
    const float total = p.lengths[static_cast<size_t>(samples)];
    if (!(progress > 0.0f) || !(total > 0.0f)) return p.points[0];
    const float d = progress * total;
    const float* lengths = p.lengths.data();
    // The first sample beyond d ends the piece d lies on.
    const int hi = static_cast<int>(std::upper_bound(lengths + 1, lengths + samples + 1, d) - lengths);
    if (hi > samples) return p.points[static_cast<size_t>(p.count - 1)];
    const int lo = hi - 1;
    const float piece = lengths[hi] - lengths[lo];
    const float frac = piece > 0.0f ? (d - lengths[lo]) / piece : 0.0f;
    const int segment = lo / p.subdivisions;
    const float step = 1.0f / static_cast<float>(p.subdivisions);
    const float u = static_cast<float>(lo - segment * p.subdivisions) * step;
    return glm::mix(CurvePoint(p, segment, u), CurvePoint(p, segment, u + step), frac);
}

// --- Shakes and punches ----------------------------------------------------------------------

constexpr float kTwoPi = 6.2831853f;

// A random unit direction using only the axes in `mask`.
Vector3 RandomDirection(Rng& rng, const bool mask[3], int dims) {
    int axes[3], n = 0;
    for (int a = 0; a < 3; ++a)
        if (mask[a]) axes[n++] = a;
    Vector3 d(0);
    if (dims == 1) {
        d[axes[0]] = rng.value() < 0.5f ? -1.0f : 1.0f;
    } else if (dims == 2) {
        const float angle = rng.Range(0.0f, kTwoPi);
        d[axes[0]] = std::cos(angle);
        d[axes[1]] = std::sin(angle);
    } else {
        const float z = rng.Range(-1.0f, 1.0f), phi = rng.Range(0.0f, kTwoPi),
                    r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        d = {r * std::cos(phi), r * std::sin(phi), z};
    }
    return d;
}

// A random unit direction within `spread` radians of `axis` (a unit vector using the same axes).
Vector3 DirectionNear(Rng& rng, Vector3 axis, float spread, const bool mask[3], int dims) {
    if (dims == 1) {
        // On a line the only choice is the side: past 90 degrees of spread the same side can come up.
        return std::cos(rng.Range(0.0f, spread)) >= 0.0f ? axis : -axis;
    }
    if (dims == 2) {
        int a = 0, b = 0;
        for (int i = 0, n = 0; i < 3; ++i)
            if (mask[i]) (n++ == 0 ? a : b) = i;
        const float turn = rng.Range(-spread, spread), c = std::cos(turn), s = std::sin(turn);
        Vector3 d(0);
        d[a] = c * axis[a] - s * axis[b];
        d[b] = s * axis[a] + c * axis[b];
        return d;
    }
    const float theta = rng.Range(0.0f, spread), phi = rng.Range(0.0f, kTwoPi);
    const Vector3 helper = std::abs(axis.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    const Vector3 u = glm::normalize(glm::cross(axis, helper));
    const Vector3 v = glm::cross(axis, u);
    return glm::normalize(std::cos(theta) * axis + std::sin(theta) * (std::cos(phi) * u + std::sin(phi) * v));
}

void BuildWobble(WobbleData& w, float duration) {
    const WobbleParams& p = w.params;
    int swings = p.punch ? p.vibrato : static_cast<int>(std::lround(static_cast<double>(p.vibrato) * duration));
    swings = std::clamp(swings, 1, Tween::kMaxShakeSwings);
    w.count = swings + 2;
    w.keys[0] = Vector3(0);
    w.keys[static_cast<size_t>(swings + 1)] = Vector3(0);
    if (p.punch) {
        const float elasticity = std::clamp(p.elasticity, 0.0f, 1.0f);
        for (int k = 1; k <= swings; ++k) {
            const float reach = 1.0f - static_cast<float>(k - 1) / static_cast<float>(swings);
            w.keys[static_cast<size_t>(k)] = p.amount * reach * (k % 2 == 1 ? 1.0f : -elasticity);
        }
        return;
    }
    bool mask[3];
    int dims = 0;
    for (int a = 0; a < 3; ++a) dims += (mask[a] = p.amount[a] != 0.0f) ? 1 : 0;
    if (dims == 0) {
        for (int k = 1; k <= swings; ++k) w.keys[static_cast<size_t>(k)] = Vector3(0);
        return;
    }
    Rng& rng = S().rng;
    const float spread = std::clamp(p.randomness, 0.0f, 180.0f) * Deg2Rad;
    Vector3 dir(0);
    for (int k = 1; k <= swings; ++k) {
        dir = k == 1 ? RandomDirection(rng, mask, dims) : DirectionNear(rng, -dir, spread, mask, dims);
        const float reach = p.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(swings + 1) : 1.0f;
        w.keys[static_cast<size_t>(k)] = dir * p.amount * reach;
    }
}

Vector3 WobbleOffset(const WobbleData& w, float progress) {
    if (!(progress > 0.0f) || progress >= 1.0f) return Vector3(0);
    const float x = progress * static_cast<float>(w.count - 1);
    const int k = std::min(static_cast<int>(x), w.count - 2);
    const float frac = x - static_cast<float>(k);
    return glm::mix(w.keys[static_cast<size_t>(k)], w.keys[static_cast<size_t>(k + 1)], frac);
}

// --- Life cycle ------------------------------------------------------------------------------

std::uint32_t Allocate(Object& target, Kind kind, float duration) {
    State& s = S();
    if (s.free.empty()) Grow();
    // Tweens killed outside an update leave entries behind; drop them before the list has to grow.
    if (!s.updating && s.active.size() == s.active.capacity()) DropDeadEntries();
    const std::uint32_t index = s.free.back();
    s.free.pop_back();
    Record& r = At(index);
    const std::uint32_t generation = r.generation;
    r = Record{};
    r.generation = generation;
    r.alive = true;
    r.kind = kind;
    r.duration = duration > 0.0f ? duration : 0.0f;  // NaN reads as 0 too
    r.target = &target;
    TweenManager::Internal::Bind(target);
    s.active.push_back({index, generation});
    ++s.live;
    return index;
}

// Kills without callbacks. Safe at any time, including from inside the tween's own setter.
void Release(std::uint32_t index) {
    State& s = S();
    Record& r = At(index);
    r.alive = false;
    if (++r.generation == 0) r.generation = 1;
    --s.live;
    if (r.target) {
        TweenManager::Internal::Unbind(*r.target);
        r.target = nullptr;
    }
    if (r.extra != kNone) {
        if (r.kind == Kind::Path)
            s.paths.Give(r.extra);
        else
            s.wobbles.Give(r.extra);
        r.extra = kNone;
    }
    Recycle(index);
}

// Reads the start value. The getter may kill the tween: callers check it is still alive.
void Begin(std::uint32_t index) {
    State& s = S();
    Record& r = At(index);
    r.started = true;
    r.delay = 0;
    switch (r.kind) {
        case Kind::Value: {
            ++r.busy;
            const Vector4 v = r.get();
            --r.busy;
            if (!r.alive) {
                Recycle(index);
                return;
            }
            r.start = v;
            if (r.relative) r.end += v;
            break;
        }
        case Kind::RotateAdd:
            r.startRotation = TargetTransform(r).localRotation();
            break;
        case Kind::Path: {
            PathData& p = s.paths.items[r.extra];
            const Vector3 origin = TargetTransform(r).localPosition();
            if (r.relative)
                for (int i = 1; i < p.count; ++i) p.points[static_cast<size_t>(i)] += origin;
            p.points[0] = origin;
            MeasurePath(p);
            break;
        }
        case Kind::Wobble: {
            const Transform& t = TargetTransform(r);
            r.start = Vector4(r.channel == Channel::Scale ? t.localScale() : t.localPosition(), 0);
            r.startRotation = t.localRotation();
            BuildWobble(s.wobbles.items[r.extra], r.duration);
            break;
        }
    }
}

// Writes the value at normalised time t (1: the exact end value).
void Apply(std::uint32_t index, float t) {
    State& s = S();
    Record& r = At(index);
    const bool atEnd = t >= 1.0f;
    const float e = atEnd ? 1.0f : EvaluateEase(r.ease, t, r.easeParam, r.easePeriod);
    switch (r.kind) {
        case Kind::Value: {
            Vector4 v = atEnd ? r.end : r.start + (r.end - r.start) * e;
            if (r.snapping) v = glm::round(v);
            ++r.busy;
            r.set(v);
            --r.busy;
            if (!r.alive) Recycle(index);
            break;
        }
        case Kind::RotateAdd: {
            Vector3 turn = Vector3(r.end) * e;
            if (r.snapping) turn = Snap(turn);
            TargetTransform(r).SetLocalRotation(r.startRotation * EulerToQuaternion(turn));
            break;
        }
        case Kind::Path: {
            Vector3 p = PathPoint(s.paths.items[r.extra], e);
            if (r.snapping) p = Snap(p);
            TargetTransform(r).SetLocalPosition(p);
            break;
        }
        case Kind::Wobble: {
            Transform& tr = TargetTransform(r);
            // The end is the exact start value, snapped or not.
            const Vector3 offset = atEnd ? Vector3(0) : WobbleOffset(s.wobbles.items[r.extra], e);
            if (r.channel == Channel::Rotation) {
                if (atEnd)
                    tr.SetLocalRotation(r.startRotation);
                else
                    tr.SetLocalRotation(r.startRotation * EulerToQuaternion(r.snapping ? Snap(offset) : offset));
                break;
            }
            Vector3 v = Vector3(r.start) + offset;
            if (r.snapping && !atEnd) v = Snap(v);
            if (r.channel == Channel::Scale)
                tr.SetLocalScale(v);
            else
                tr.SetLocalPosition(v);
            break;
        }
    }
}

// Applies the final value, kills the tween and then runs its OnComplete.
void Finish(std::uint32_t index, std::uint32_t generation) {
    Record& r = At(index);
    if (!r.started) {
        Begin(index);
        if (!Matches(r, generation)) return;
    }
    r.elapsed = r.duration;
    Apply(index, 1.0f);
    if (!Matches(r, generation)) return;
    // Moved out first: the callback may create a tween in this very slot.
    TweenCallback callback = std::move(r.onComplete);
    Release(index);
    if (callback) callback();
}

void Advance(std::uint32_t index, std::uint32_t generation, double dt) {
    Record& r = At(index);
    if (!r.started) {
        if (r.delay > 0) {
            r.delay -= dt;
            if (r.delay > kTimeEpsilon) return;
            dt = std::max(0.0, -r.delay);  // the rest of the frame counts towards the tween
        }
        Begin(index);
        if (!Matches(r, generation)) return;
    }
    r.elapsed += dt;
    if (r.elapsed >= static_cast<double>(r.duration) - kTimeEpsilon) {
        Finish(index, generation);
        return;
    }
    Apply(index, static_cast<float>(r.elapsed / static_cast<double>(r.duration)));
}

struct UpdatingScope {
    UpdatingScope() { S().updating = true; }
    ~UpdatingScope() { S().updating = false; }
};

}  // namespace

// --- TweenManager ------------------------------------------------------------------------------

void TweenManager::Bind(Object& target) { ++target.tweenCount_; }
void TweenManager::Unbind(Object& target) { --target.tweenCount_; }

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    State& s = S();
    if (s.updating) return;
    const UpdatingScope scope;
    const double scaled = scaledDelta > 0.0f ? scaledDelta : 0.0;
    const double unscaled = unscaledDelta > 0.0f ? unscaledDelta : 0.0;
    // Entries appended by callbacks lie past n and wait for the next frame.
    const size_t n = s.active.size();
    for (size_t i = 0; i < n && i < s.active.size(); ++i) {
        const Entry e = s.active[i];
        const Record& r = At(e.index);
        if (!Matches(r, e.generation) || r.paused) continue;
        Advance(e.index, e.generation, r.realTime ? unscaled : scaled);
    }
    DropDeadEntries();
}

void TweenManager::KillTarget(const Object* target) {
    if (!target || target->tweenCount_ == 0) return;
    State& s = S();
    for (size_t i = 0; i < s.active.size() && target->tweenCount_ != 0; ++i) {
        const Entry e = s.active[i];
        const Record& r = At(e.index);
        if (Matches(r, e.generation) && r.target == target) Release(e.index);
    }
}

int TweenManager::KillAll(bool complete) { return Internal::KillMatching(nullptr, complete); }

void TweenManager::Clear() {
    State& s = S();
    for (const Entry& e : s.active)
        if (Matches(At(e.index), e.generation)) Release(e.index);
    if (!s.updating) s.active.clear();
    s.rng.InitState(kShakeSeed);
}

int TweenManager::ActiveCount() { return S().live; }

int TweenManager::Internal::KillMatching(const Object* target, bool complete) {
    State& s = S();
    int killed = 0;
    const size_t n = s.active.size();  // tweens created by completion callbacks are not ours to kill
    for (size_t i = 0; i < n && i < s.active.size(); ++i) {
        const Entry e = s.active[i];
        const Record& r = At(e.index);
        if (!Matches(r, e.generation) || (target && r.target != target)) continue;
        ++killed;
        if (complete)
            Finish(e.index, e.generation);
        else
            Release(e.index);
    }
    return killed;
}

Tweener TweenManager::Internal::CreateValue(Object& target, Getter getter, Setter setter, Vector4 endValue,
                                            float duration) {
    const std::uint32_t index = Allocate(target, Kind::Value, duration);
    Record& r = At(index);
    r.get = std::move(getter);
    r.set = std::move(setter);
    r.end = endValue;
    return Tweener(index, r.generation);
}

Tweener TweenManager::Internal::CreateRotateAdd(Transform& t, Vector3 eulerDelta, float duration) {
    const std::uint32_t index = Allocate(t, Kind::RotateAdd, duration);
    Record& r = At(index);
    r.end = Vector4(eulerDelta, 0);
    return Tweener(index, r.generation);
}

Tweener TweenManager::Internal::CreatePath(Transform& t, std::span<const Vector3> waypoints, float duration,
                                           int subdivisions) {
    State& s = S();
    const std::uint32_t index = Allocate(t, Kind::Path, duration);
    Record& r = At(index);
    r.extra = s.paths.Take();
    PathData& p = s.paths.items[r.extra];
    size_t n = waypoints.size();
    if (n > static_cast<size_t>(Tween::kMaxPathWaypoints)) {
        Logger::Warning("Tween::LocalPath: more than 8 waypoints; the rest are dropped");
        n = Tween::kMaxPathWaypoints;
    }
    p.count = static_cast<int>(n) + 1;
    for (size_t i = 0; i < n; ++i) p.points[i + 1] = waypoints[i];
    p.subdivisions = std::clamp(subdivisions, 1, Tween::kMaxPathSubdivisions);
    return Tweener(index, r.generation);
}

Tweener TweenManager::Internal::CreateWobble(Transform& t, Channel channel, float duration,
                                             const WobbleParams& params) {
    State& s = S();
    const std::uint32_t index = Allocate(t, Kind::Wobble, duration);
    Record& r = At(index);
    r.channel = channel;
    r.ease = Ease::Linear;  // the swings carry their own envelope
    r.extra = s.wobbles.Take();
    s.wobbles.items[r.extra].params = params;
    return Tweener(index, r.generation);
}

// --- Tweener -----------------------------------------------------------------------------------

Tweener& Tweener::SetEase(Ease ease) { return SetEase(ease, DefaultEaseParameter(ease), 0.0f); }

Tweener& Tweener::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (Record* r = Find(index_, generation_)) {
        r->ease = ease;
        r->easeParam = overshootOrAmplitude;
        r->easePeriod = period;
    }
    return *this;
}

Tweener& Tweener::SetDelay(float seconds) {
    if (Record* r = Find(index_, generation_); r && !r->started) r->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tweener& Tweener::OnComplete(TweenCallback callback) {
    if (Record* r = Find(index_, generation_)) r->onComplete = std::move(callback);
    return *this;
}

Tweener& Tweener::SetUpdate(bool realTime) {
    if (Record* r = Find(index_, generation_)) r->realTime = realTime;
    return *this;
}

Tweener& Tweener::SetRelative(bool relative) {
    if (Record* r = Find(index_, generation_); r && !r->started) r->relative = relative;
    return *this;
}

Tweener& Tweener::SetSnapping(bool snapping) {
    if (Record* r = Find(index_, generation_)) r->snapping = snapping;
    return *this;
}

Tweener& Tweener::Pause() {
    if (Record* r = Find(index_, generation_)) r->paused = true;
    return *this;
}

Tweener& Tweener::Play() {
    if (Record* r = Find(index_, generation_)) r->paused = false;
    return *this;
}

bool Tweener::IsActive() const { return Find(index_, generation_) != nullptr; }

bool Tweener::IsPlaying() const {
    const Record* r = Find(index_, generation_);
    return r && !r->paused;
}

float Tweener::Elapsed() const {
    const Record* r = Find(index_, generation_);
    return r ? static_cast<float>(r->elapsed) : 0.0f;
}

float Tweener::Duration() const {
    const Record* r = Find(index_, generation_);
    return r ? r->duration : 0.0f;
}

void Tweener::Kill(bool complete) {
    if (!Find(index_, generation_)) return;
    if (complete)
        Finish(index_, generation_);
    else
        Release(index_);
}

}  // namespace kx
