#pragma once
// The ear of the scene. Sound here is flat (no positions), so the listener only carries the
// master volume and a global pause; a scene needs no listener for its sources to be heard.
#include "engine/core/Component.h"

namespace kx {

class AudioListener final : public Cloneable<AudioListener> {
public:
    // Master volume over every source, 0..1 (clamped).
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace kx
