#pragma once
// Placeholder until the tween library lands.
namespace kx {
class Object;
class TweenManager {
public:
    static void KillTarget(const Object*) {}
    static void Update(float, float) {}
    static void Clear() {}
};
}  // namespace kx
