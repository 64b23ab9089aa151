/*
 * Keeps the lists of components that run hooks, and destroys objects at a controlled moment.
 * RunStarts moves components from the starting list to the live list, and slot_ records a
 * component's place in whichever holds it. Removal nulls that place instead of shifting the rest,
 * so a walk in progress keeps its indices, and Compact closes the gaps later. Destructions are
 * queued until ProcessDestroys, and objects made in a construction scope are held until the
 * outermost scope ends. All of it shares one static State.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace kx {
namespace {

// A destruction that waits until ProcessDestroys has counted its scaled seconds down to zero.
struct Delayed {
    Object* object;
    float remaining;
};

// Sized for a busy scene (a run's pools are a few hundred components), so lists do not grow the
// first time many objects stand at once in the middle of play.
struct State {
    State() {
        live.reserve(4096);
        liveIdle.reserve(4096);
        for (auto& b : busy) b.reserve(4096);
        starting.reserve(1024);
    }
    std::vector<Component*> live;
    std::vector<std::uint8_t> liveIdle;  // Component::idleHooks_ of each entry of `live`
    // Per hook (Update, FixedUpdate, LateUpdate): the places in `live` of the entries that run
    // it; remade before a walk when `live` or an idle mark changed. Between compactions `live`
    // only grows, so the places stay right while a walk runs.
    std::array<std::vector<std::uint32_t>, 3> busy;
    std::uint8_t busyStale = 7;  // one bit per hook
    std::vector<Component*> starting;
    bool dirty = false;
    // New requests collect here while destroyBatch is worked through, so a hook can ask for more
    // without disturbing that walk.
    std::vector<Object*> destroyQueue;
    std::vector<Object*> destroyBatch;
    std::vector<Delayed> delayed;
    // Number of open scopes, since they can nest.
    int constructionDepth = 0;
    std::vector<GameObject*> constructed;
    std::vector<GameObject*> constructedBatch;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void World::CompactList(std::vector<Component*>& list) {
    std::erase(list, nullptr);
    // Each survivor must learn its new place, or a later Remove would null another component's
    // entry.
    for (size_t i = 0; i < list.size(); ++i) list[i]->slot_ = static_cast<int>(i);
}

// Closes the gaps in both arrays together, because one index serves both. From [A, null, C] in
// live, C moves to place 1 along with its idle mark, and its slot_ changes from 2 to 1.
void World::CompactLive() {
    auto& live = S().live;
    auto& idle = S().liveIdle;
    size_t w = 0;
    for (size_t i = 0; i < live.size(); ++i) {
        Component* c = live[i];
        if (!c) continue;
        live[w] = c;
        idle[w] = idle[i];
        c->slot_ = static_cast<int>(w);
        ++w;
    }
    live.resize(w);
    idle.resize(w);
    // The busy lists hold places in the old layout, so all three must be remade.
    S().busyStale = 7;
}

// Drops queued destructions of an object that is being freed some other way.
void World::ForgetPending(const Object* o) {
    // Nulled rather than erased, because ProcessDestroys may be walking the batch by index when a
    // hook leads here.
    for (auto& q : S().destroyQueue)
        if (q == o) q = nullptr;
    for (auto& q : S().destroyBatch)
        if (q == o) q = nullptr;
    // These can be erased outright: the countdown loop over them runs no hooks, so it cannot be
    // interrupted by this.
    std::erase_if(S().delayed, [o](const Delayed& d) { return d.object == o; });
}

void World::ForgetPendingOf(GameObject& o) {
    // Spares a scan of the queues for the object and each of its components when nothing is
    // waiting.
    if (S().destroyQueue.empty() && S().destroyBatch.empty() && S().delayed.empty()) return;
    ForgetPending(&o);
    for (int i = 0; i < o.componentCount(); ++i) ForgetPending(o.GetComponentAt(i));
}

void World::DisableAndStop(GameObject& o) {
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        if (c->on_) c->DoDisable();
        // Comes after DoDisable, so routines that its hook started are stopped as well.
        if (c->routineCount_ != 0) RoutineScheduler::StopAll(*c);
    }
}

void World::DestroyHooks(GameObject& o) {
    for (int i = 0; i < o.componentCount(); ++i) {
        Component* c = o.GetComponentAt(i);
        // A component that never awoke gets no destroy hook, and neither does one already marked
        // destroyed.
        if (c->awoken_ && !c->destroyed_) c->DoDestroy();
        if (c->routineCount_ != 0) RoutineScheduler::StopAll(*c);
    }
}

std::vector<Component*>& World::Live() { return S().live; }
std::vector<Component*>& World::Starting() { return S().starting; }
std::vector<std::uint8_t>& World::LiveIdle() { return S().liveIdle; }

// Returns the places in live that run the given hook, remaking the list only if its stale bit is
// set. A set bit in liveIdle means the hook is idle: of four entries with the bit set on 1 and 3,
// the list is [0, 2]. A removed component leaves a null in live until Compact, so a caller must
// test the entry it finds.
const std::vector<std::uint32_t>& World::Busy(std::uint8_t hook) {
    State& s = S();
    const int k = hook == Component::kIdleUpdate ? 0 : hook == Component::kIdleFixedUpdate ? 1 : 2;
    std::vector<std::uint32_t>& busy = s.busy[static_cast<size_t>(k)];
    if ((s.busyStale & hook) == 0) return busy;
    // Clears this hook's bit alone; the other lists stay stale until they are asked for.
    s.busyStale = static_cast<std::uint8_t>(s.busyStale & ~hook);
    busy.clear();
    for (size_t i = 0; i < s.live.size(); ++i)
        if ((s.liveIdle[i] & hook) == 0) busy.push_back(static_cast<std::uint32_t>(i));
    return busy;
}

void World::AddLive(Component& c) {
    c.slot_ = static_cast<int>(S().live.size());
    c.inStartList_ = false;
    S().live.push_back(&c);
    S().liveIdle.push_back(c.idleHooks_);
    S().busyStale = 7;
}

void World::MarkIdle(Component& c) {
    // A slot in the starting list would point at some other component's mark in liveIdle. Nothing
    // is lost by returning, as AddLive copies the current mark.
    if (c.slot_ < 0 || c.inStartList_) return;
    S().liveIdle[static_cast<size_t>(c.slot_)] = c.idleHooks_;
    S().busyStale = 7;
}

void World::AddStarting(Component& c) {
    c.slot_ = static_cast<int>(S().starting.size());
    c.inStartList_ = true;
    S().starting.push_back(&c);
}

void World::Remove(Component& c) {
    // A negative slot means the component is in neither list, which makes a repeated Remove
    // harmless.
    if (c.slot_ < 0) return;
    (c.inStartList_ ? S().starting : S().live)[static_cast<size_t>(c.slot_)] = nullptr;
    c.slot_ = -1;
    S().dirty = true;
}

void World::RunStarts() {
    auto& starting = S().starting;
    // Fixed before the walk, because a Start may append to this list; the additions are left for
    // the next call. Access is by index, since growth can move the storage.
    const size_t n = starting.size();
    if (n == 0) return;
    for (size_t i = 0; i < n; ++i) {
        Component* c = starting[i];
        if (!c) continue;
        // Emptied before DoStart, and AddLive then assigns the live slot, so a Start that removes
        // its own component clears the right entry.
        starting[i] = nullptr;
        AddLive(*c);
        c->DoStart();
    }
    // Components enabled by a Start wait behind the ones just started.
    starting.erase(starting.begin(), starting.begin() + static_cast<long>(n));
    // The erase shifted what is left: with n = 3, the entry that was at 4 is now at 1 and needs
    // that as its slot.
    for (size_t i = 0; i < starting.size(); ++i)
        if (starting[i]) starting[i]->slot_ = static_cast<int>(i);
}

void World::Compact() {
    if (!S().dirty) return;
    CompactLive();
    CompactList(S().starting);
    S().dirty = false;
}

// A delayed request is stored without looking at pendingDestroy_, so one object can wait more than
// once. The flag is tested when a delay runs out, and turns away repeats from then on.
void World::QueueDestroy(Object& o, float delay) {
    if (delay > 0) {
        S().delayed.push_back({&o, delay});
        return;
    }
    if (auto* g = dynamic_cast<GameObject*>(&o)) {
        if (g->pendingDestroy_) return;
        g->pendingDestroy_ = true;
    } else if (auto* c = dynamic_cast<Component*>(&o)) {
        if (c->pendingDestroy_) return;
        c->pendingDestroy_ = true;
    } else {
        return;  // only objects and components are destroyed by the engine
    }
    S().destroyQueue.push_back(&o);
}

void World::ProcessDestroys(float scaledDelta) {
    State& s = S();
    // Advances only when nothing was erased, because an erase brings the next entry into place i.
    for (size_t i = 0; i < s.delayed.size();) {
        s.delayed[i].remaining -= scaledDelta;
        if (s.delayed[i].remaining <= 0) {
            Object* o = s.delayed[i].object;
            s.delayed.erase(s.delayed.begin() + static_cast<long>(i));
            QueueDestroy(*o, 0);
        } else {
            ++i;
        }
    }
    // Hooks may destroy more; keep going until the queue stays empty.
    while (!s.destroyQueue.empty()) {
        // The batch is empty at this point, so the swap leaves an empty queue for the hooks to
        // fill, and both vectors keep their storage.
        s.destroyBatch.swap(s.destroyQueue);
        for (size_t i = 0; i < s.destroyBatch.size(); ++i) {
            Object* o = s.destroyBatch[i];
            // Null when an earlier entry's destruction already freed this one, such as a child
            // queued after its parent.
            if (!o) continue;
            s.destroyBatch[i] = nullptr;
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyNow(*g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyNow(*c);
        }
        s.destroyBatch.clear();
    }
}

// Finishes each step for the whole subtree before starting the next, so the disable hooks come
// before the destroy hooks, and both run before any of these objects is freed.
void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> doomed = root.Subtree();
    // Set ahead of the hooks, so an undelayed request from one of them to destroy an object of
    // this subtree is ignored.
    for (GameObject* o : doomed) o->pendingDestroy_ = true;
    for (GameObject* o : doomed) DisableAndStop(*o);
    for (GameObject* o : doomed) DestroyHooks(*o);
    // Has to follow the hooks, which may have queued components or delayed destructions of these
    // same objects.
    for (GameObject* o : doomed) ForgetPendingOf(*o);
    // An object still in this list would be finished by EndConstruction after it had been freed.
    for (GameObject* o : doomed)
        if (o->constructing_) std::erase(S().constructed, o);
    // The root alone hangs from a parent that survives; the links below it go with the subtree.
    root.transform_.DetachFromParent();
    Scene& scene = *root.scene_;
    // Ownership of the whole subtree is gathered first, so the scene no longer lists these objects
    // when their destructors run.
    std::vector<std::unique_ptr<GameObject>> owned;
    owned.reserve(doomed.size());
    for (GameObject* o : doomed) owned.push_back(scene.Release(o));
    owned.clear();  // frees them; their tweens die with them
}

void World::DestroyNow(Component& c) {
    GameObject& owner = c.gameObject();
    if (c.on_) c.DoDisable();
    if (c.awoken_ && !c.destroyed_) c.DoDestroy();
    if (c.routineCount_ != 0) RoutineScheduler::StopAll(c);
    ForgetPending(&c);
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    // Moved out before the erase, so the component is freed at the end of the function, when the
    // owner's list is consistent again.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
}

void World::UnloadObjects(std::vector<GameObject*> roots) {
    for (GameObject* r : roots)
        if (r && r->scene_) DestroyNow(*r);
}

void World::BeginConstruction() { ++S().constructionDepth; }

void World::EndConstruction() {
    State& s = S();
    // An inner scope only lowers the count: closing one at depth 2 leaves 1 and finishes nothing.
    if (--s.constructionDepth > 0) return;
    s.constructedBatch.swap(s.constructed);
    // Cleared for the whole batch before any object is finished, so hooks of one do not find
    // another still marked as under construction.
    for (GameObject* o : s.constructedBatch) o->constructing_ = false;
    for (GameObject* o : s.constructedBatch) o->FinishConstruction();
    s.constructedBatch.clear();
}

bool World::Constructing() { return S().constructionDepth > 0; }

void World::AddConstructed(GameObject& o) {
    o.constructing_ = true;
    S().constructed.push_back(&o);
}

// Calls no hooks and frees no objects. It only empties the lists, so a component still listed
// keeps its old slot_; unload the scenes before calling this.
void World::Reset() {
    State& s = S();
    s.live.clear();
    s.liveIdle.clear();
    for (auto& b : s.busy) b.clear();
    s.busyStale = 7;
    s.starting.clear();
    s.dirty = false;
    s.destroyQueue.clear();
    s.destroyBatch.clear();
    s.delayed.clear();
    s.constructionDepth = 0;
    s.constructed.clear();
    s.constructedBatch.clear();
}

}  // namespace kx
