#pragma once
// A looping frame animation on a world sprite or an interface image, in real time (it runs while
// the game's time scale is 0). PlayAnim() starts at frame 1, or with `randomSpr` at a random frame
// from 1 to count - 2, then shows one frame every `animSpeed` seconds up to the last; then frame 0
// for `animDelay` seconds, and on from frame 1. It starts by itself on activation when `autoPlay`
// is set and runs until the object is deactivated.
//
// Fewer than two frames do not animate: one frame is shown still, none is logged. Calling
// PlayAnim() while it runs starts it over.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace kx {
class Image;
class Sprite;
class SpriteRenderer;
}  // namespace kx

class ImageAnimScript : public kx::Component {
public:
    enum class Type { Sprite = 0, Image = 1 };

    Type type = Type::Sprite;
    float animSpeed = 0.02f;  // seconds of real time per frame
    float animDelay = 1.0f;   // seconds of real time on frame 0 between loops
    std::vector<std::shared_ptr<kx::Sprite>> animSprites;
    bool autoPlay = true;
    bool randomSpr = true;
    // The drawing target; taken from the same object when not set.
    kx::SpriteRenderer* mainSpr = nullptr;
    kx::Image* mainImg = nullptr;
    int spritesCount = 0;
    // The frame shown.
    int spriteIndex = 0;

    void PlayAnim();
    bool isPlaying() const { return loop_.IsRunning(); }

protected:
    void Start() override;
    void OnEnable() override;

private:
    void Show(int index);
    kx::Routine Loop();

    kx::RoutineHandle loop_;
};
