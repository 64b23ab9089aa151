#pragma once
// Base of the services that exist once per process and outlive scene loads. Instance adopts an
// active T already in a loaded scene, or creates "(singleton) <full class name>" and keeps it
// across loads. Once the instance is destroyed (at quit), Instance stays null for good.
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "platform/TypeName.h"

namespace CV {

template <class T>
class CVSingleton : public kx::Component {
public:
    // Null after the instance was destroyed. The lock is re-entrant, so a T whose Awake asks for
    // Instance gets the component being created.
    static T* Instance() {
        if (applicationIsQuitting) return nullptr;
        std::lock_guard guard(_lock);
        HookReset();
        if (!_instance) {
            _instance = kx::FindObjectOfType<T>();
            if (!_instance) {
                kx::GameObject* go = kx::GameObject::Create("(singleton) " + TypeName::FullClassName<T>());
                kx::DontDestroyOnLoad(go);
                _instance = go->AddComponent<T>();
            }
        }
        return _instance;
    }

protected:
    // A T that needs its own OnDestroy must call this one from it.
    void OnDestroy() override {
        HookReset();
        applicationIsQuitting = true;
    }

private:
    // An engine reset starts the world afresh, singletons included.
    static void ForgetInstance() {
        _instance = nullptr;
        applicationIsQuitting = false;
    }
    static void HookReset() {
        static const bool hooked = (kx::Engine::AddResetHook(&ForgetInstance), true);
        (void)hooked;
    }
    static inline T* _instance = nullptr;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};

}  // namespace CV
