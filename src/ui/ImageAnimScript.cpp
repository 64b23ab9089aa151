/*
 * Plays a list of sprites as an endless loop on a sprite renderer or an image. PlayAnim finds the
 * target, takes the frame count and starts Loop, which advances spriteIndex and hands each frame
 * to Show.
 */
#include "ui/ImageAnimScript.h"

#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

void ImageAnimScript::Start() {
    // OnEnable came first; resetting a loop it already started would undo its random start frame.
    if (!loop_.IsRunning()) spriteIndex = 0;
}

void ImageAnimScript::OnEnable() {
    spriteIndex = 0;
    if (autoPlay) PlayAnim();
}

void ImageAnimScript::PlayAnim() {
    if (type == Type::Sprite && mainSpr == nullptr) mainSpr = GetComponent<kx::SpriteRenderer>();
    if (type == Type::Image && mainImg == nullptr) mainImg = GetComponent<kx::Image>();
    spritesCount = static_cast<int>(animSprites.size());
    StopRoutine(loop_);
    loop_ = {};
    if (spritesCount == 0) {
        kx::Logger::Warning("ImageAnimScript: no frames on " + gameObject().name());
        return;
    }
    if (spritesCount == 1) {
        spriteIndex = 0;
        Show(0);
        return;
    }
    // Loop advances before it shows, so this is the frame before the first one drawn: 0 opens on
    // frame 1.
    spriteIndex = randomSpr && spritesCount > 2 ? kx::Random::Range(0, spritesCount - 2) : 0;
    loop_ = StartRoutine(Loop());
}

// Tests against the live list, because animSprites may have shrunk since PlayAnim took
// spritesCount.
void ImageAnimScript::Show(int index) {
    if (index < 0 || index >= static_cast<int>(animSprites.size())) return;
    if (type == Type::Sprite) {
        if (mainSpr != nullptr) mainSpr->sprite = animSprites[static_cast<std::size_t>(index)];
    } else if (mainImg != nullptr) {
        mainImg->SetSprite(animSprites[static_cast<std::size_t>(index)]);
    }
}

kx::Routine ImageAnimScript::Loop() {
    for (;;) {
        // With four frames this shows 1, 2 and 3 for animSpeed each, then 0 for animDelay.
        while (spriteIndex < spritesCount - 1) {
            ++spriteIndex;
            Show(spriteIndex);
            co_await kx::WaitForSecondsRealtime(animSpeed);
        }
        spriteIndex = 0;
        Show(0);
        co_await kx::WaitForSecondsRealtime(animDelay);
    }
}
