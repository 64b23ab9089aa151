/*
 * Forwards to AudioSystem, which holds the single master volume and clamps it.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace kx {

float AudioListener::volume() { return AudioSystem::masterVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::SetMasterVolume(volume); }

}  // namespace kx
