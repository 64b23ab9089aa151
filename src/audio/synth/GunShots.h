#pragma once
// One shot sound per gun, in the order of the gun records (0 Glock, 1 Revolver, 2 Uzi,
// 3 Shotgun, 4 Fnp, 5 Mp5, 6 Aka, 7 Desert, 8 Ump, 9 Muskete, 10 Stricker, 11 Blaster, 12 M16a1,
// 13 MaxVolcano, 14 Tommy, 15 RPG). Most are built from one layered model (crack, body thump,
// blast, room tail, mechanics) with settings per gun; the blaster and the rocket launcher have
// their own. Fast-firing guns get short sounds so that shots do not smear into each other.
#include "engine/audio/synth/SampleBuffer.h"

class GunShots {
public:
    static constexpr int kCount = 16;
    // The raw mono shot of gun `index` (0..15); an index outside gives the first gun's shot.
    static kx::dsp::SampleBuffer Shot(int index);
    // The name of the gun whose shot `index` is (for tools and logs).
    static const char* GunName(int index);
};
