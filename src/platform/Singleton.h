/*
 * Gives each class T one shared component, found in the scene or created on demand. Instance first
 * checks the quitting flag, then under the lock looks up or makes the component and remembers it.
 * OnDestroy sets that flag, and an engine reset clears both flag and pointer so that the next call
 * starts over.
 */
#pragma once
// Like CV::CVSingleton, but it reports what it does in the log, and refuses to pick one of
// several instances silently.
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "platform/TypeName.h"

template <class T>
class Singleton : public kx::Component {
public:
    static T* Instance() {
        const std::string& type = TypeName::FullClassName<T>();
        if (applicationIsQuitting) {
            kx::Logger::Warning("[Singleton] Instance '" + type +
                                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        // The lock is recursive because AddComponent can run code of T that calls Instance again
        // on the same thread; a plain mutex would deadlock.
        std::lock_guard guard(_lock);
        HookReset();
        if (!_instance) {
            const std::vector<T*> found = kx::FindObjectsOfType<T>();
            _instance = found.empty() ? nullptr : found.front();
            // With several found, the first is still kept and returned. As _instance is then set,
            // the error is not repeated on later calls.
            if (found.size() >= 2) {
                kx::Logger::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it.");
            } else if (!_instance) {
                kx::GameObject* go = kx::GameObject::Create("");
                _instance = go->AddComponent<T>();
                go->SetName("(singleton) " + type);
                kx::DontDestroyOnLoad(go);
                kx::Logger::Info("[Singleton] An instance of " + type + " is needed in the scene, so '" +
                                 go->ToString() + "' was created with DontDestroyOnLoad.");
            } else {
                kx::Logger::Info("[Singleton] Using instance already created: " + _instance->gameObject().name());
            }
        }
        return _instance;
    }

    // A T with its own OnDestroy must call this one. The flag is set when any T is destroyed, not
    // just the remembered one.
    void OnDestroy() override {
        // Registers the reset here too, since a T may be destroyed without Instance ever having
        // been called, and the flag would then outlast the reset.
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
        // The static initialiser runs once per T, so the hook is added a single time however often
        // this is called.
        static const bool hooked = (kx::Engine::AddResetHook(&ForgetInstance), true);
        (void)hooked;
    }
    static inline T* _instance = nullptr;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};
