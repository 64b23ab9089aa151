#pragma once
// Finds components among the objects of the loaded scenes (the active one, then the persistent
// one) that are active in the hierarchy. A linear search: for set-up, not for every frame.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace kx {

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> found;
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()})
        for (int i = 0; i < scene->objectCount(); ++i) {
            GameObject* o = scene->objectAt(i);
            if (!o->activeInHierarchy() || o->isDestroyed()) continue;
            for (T* t : o->GetComponents<T>()) found.push_back(t);
        }
    return found;
}

template <class T>
T* FindObjectOfType() {
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::PersistentScene()})
        for (int i = 0; i < scene->objectCount(); ++i) {
            GameObject* o = scene->objectAt(i);
            if (!o->activeInHierarchy() || o->isDestroyed()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
    return nullptr;
}

}  // namespace kx
