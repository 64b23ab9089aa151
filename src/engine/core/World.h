#pragma once
// Engine-internal bookkeeping of the object model: which components update, which are waiting
// for Start, what is to be destroyed, and which objects are still under construction.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kx {

class Component;
class GameObject;
class Object;

class World {
public:
    // Update lists. A removed entry becomes null and is compacted at the end of the frame, so
    // lists can change while they are walked.
    static void AddLive(Component& c);
    static void AddStarting(Component& c);
    static void Remove(Component& c);
    static void RunStarts();
    template <class F>
    static void ForEachLive(F&& f) {
        auto& l = Live();
        const std::size_t n = l.size();  // components enabled during the walk wait for the next one
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = l[i]) f(*c);
    }
    // ForEachLive for one per-frame hook (Component::kIdle...): components whose class leaves it
    // empty are passed over without touching them. The walk goes through the list of the others,
    // remade from the update list only after it changed.
    template <class F>
    static void ForEachLiveWith(std::uint8_t hook, F&& f) {
        auto& l = Live();
        const std::vector<std::uint32_t>& busy = Busy(hook);
        const std::size_t n = busy.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = l[busy[i]]) f(*c);
    }
    // Copies a live component's idle hooks into its update list entry.
    static void MarkIdle(Component& c);
    template <class F>
    static void ForEachOn(F&& f) {
        ForEachLive(f);
        auto& s = Starting();
        const std::size_t n = s.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = s[i]) f(*c);
    }
    static void Compact();

    static void QueueDestroy(Object& o, float delay);
    // Runs due destructions; `scaledDelta` advances delayed ones.
    static void ProcessDestroys(float scaledDelta);
    static void DestroyNow(GameObject& o);
    static void DestroyNow(Component& c);
    // Frees every object of a scene (with hooks), for unloads and resets.
    static void UnloadObjects(std::vector<GameObject*> roots);

    static void BeginConstruction();
    static void EndConstruction();
    static bool Constructing();
    static void AddConstructed(GameObject& o);

    static void Reset();

    static std::vector<Component*>& Live();
    static std::vector<Component*>& Starting();
    static std::vector<std::uint8_t>& LiveIdle();  // beside Live(), entry for entry
    // The places in Live() of the entries whose `hook` is not idle, in order.
    static const std::vector<std::uint32_t>& Busy(std::uint8_t hook);

private:
    static void CompactList(std::vector<Component*>& list);
    static void CompactLive();
    static void ForgetPending(const Object* o);
    static void ForgetPendingOf(GameObject& o);
    static void DisableAndStop(GameObject& o);
    static void DestroyHooks(GameObject& o);
};

}  // namespace kx
