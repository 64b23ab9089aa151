/*
 * Builds each gun's report as a mono buffer by adding noise bursts and falling tones on top of one
 * another, with one table row of settings per gun. Shot picks the row, then sends it to the shared
 * layered model or to one of three special builders; two of those, the musket and the rocket,
 * start from the layered model and add to it. The steps run in a fixed order, because each effect
 * changes just what is already in the buffer. All randomness starts from the row's seed, so a
 * gun's recipe is repeatable.
 */
#include "audio/synth/GunShots.h"

#include "audio/synth/SynthKit.h"
#include "engine/audio/synth/Noise.h"

using kx::dsp::SampleBuffer;
using Mode = kx::dsp::Svf::Mode;
using Wave = SynthKit::Wave;

namespace {

// The layered model of a firearm report.
struct Report {
    // Times are in seconds and frequencies in Hz. kReports fills this struct by position, so a
    // field added, removed or moved here shifts the meaning of the numbers after it in each row.
    float length;
    // Crack: the supersonic snap, band-passed noise.
    float crackHz, crackQ, crackDecay, crackGain;
    // Body: the thump of the muzzle blast, a sine falling in pitch.
    float bodyHz, bodyEndHz, bodyDrop, bodyDecay, bodyGain;
    // Blast: low-passed noise closing from blastHz to blastEndHz.
    float blastHz, blastEndHz, blastDecay, blastGain;
    // Tail: dark pink noise, then a room.
    float tailDecay, tailGain, room;
    // Acts on crack, body, blast and tail together; the mechanical clicks are added after it and
    // stay undistorted.
    float drive;
    // Mechanics after the shot (slide, pump, cylinder): a metallic click, 0 gain for none.
    float mechAt, mechHz, mechGain;
    float mech2At;  // a second click (pump back), 0 for none
    // Base for the noise layers: Layered gives each its own offset (+7, +13, +21 and so on), so
    // the layers are not copies of one noise.
    unsigned seed;
};

// The row number is the gun index, so the order must match kNames and the case numbers in Shot. A
// missing row would still compile and be filled with zeros. A zero blastGain, tailGain, room,
// mechGain or mech2At switches that step off in Layered.
constexpr Report kReports[GunShots::kCount] = {
    // len   crack: hz    q     dec    gain  body: hz   end   drop   dec    gain  blast: hz  end    dec   gain  tail
    // gain  room drive mech: at  hz    gain  at2  seed
    {0.36f,  3300, 1.0f,  0.018f, 1.0f,  250,  105,    0.012f, 0.06f, 0.8f, 6500, 1300,
     0.065f, 0.8f, 0.22f, 0.14f,  0.18f, 1.6f, 0.085f, 4800,   0.10f, 0,    101},  // Glock
    {0.62f, 2500, 0.9f,  0.026f, 1.0f,  175,  68,    0.016f, 0.10f, 0.95f, 5000, 700,
     0.13f, 0.9f, 0.50f, 0.24f,  0.30f, 2.0f, 0.30f, 6500,   0.07f, 0,     102},  // Revolver
    {0.17f,  4300, 1.2f,  0.011f, 0.9f,  330,  150, 0.008f, 0.03f, 0.5f, 7500, 2200,
     0.035f, 0.7f, 0.10f, 0.07f,  0.08f, 1.8f, 0,   0,      0,     0,    103},  // Uzi
    {0.80f, 1700, 0.7f,  0.032f, 0.8f,  105,  42,    0.025f, 0.19f, 1.0f,  3600, 280,
     0.26f, 1.0f, 0.70f, 0.35f,  0.35f, 2.6f, 0.40f, 2600,   0.16f, 0.52f, 104},  // Shotgun
    {0.28f, 3700,  1.1f,  0.016f, 1.0f,  235,  118,   0.010f, 0.045f, 0.65f, 6800, 1600,
     0.05f, 0.75f, 0.18f, 0.10f,  0.14f, 1.5f, 0.07f, 5200,   0.08f,  0,     105},  // Fnp
    {0.18f, 2900, 1.3f,  0.012f, 0.75f, 210,  105, 0.010f, 0.035f, 0.6f, 4200, 1400,
     0.04f, 0.7f, 0.12f, 0.08f,  0.08f, 1.4f, 0,   0,      0,      0,    106},  // Mp5
    {0.30f, 2200,  0.8f,  0.020f, 1.0f,  160,  78, 0.012f, 0.06f, 0.85f, 5200, 900,
     0.07f, 0.95f, 0.25f, 0.15f,  0.14f, 2.3f, 0,  0,      0,     0,     107},  // Aka
    {0.66f, 2000, 0.8f,  0.030f, 1.0f,  135,  52,    0.020f, 0.12f, 1.0f, 4000, 520,
     0.15f, 1.0f, 0.55f, 0.30f,  0.30f, 2.4f, 0.14f, 4200,   0.10f, 0,    108},  // Desert
    {0.20f, 2800, 1.0f,  0.014f, 0.9f,  190,  95, 0.010f, 0.045f, 0.7f, 5000, 1200,
     0.05f, 0.8f, 0.15f, 0.09f,  0.10f, 1.7f, 0,  0,      0,      0,    109},  // Ump
    {1.15f, 1400, 0.6f,  0.040f, 0.7f,  88,   38, 0.030f, 0.26f, 1.0f, 2500, 240,
     0.36f, 1.0f, 1.00f, 0.40f,  0.45f, 2.2f, 0,  0,      0,     0,    110},  // Muskete
    {0.60f, 1900, 0.8f,  0.026f, 0.85f, 118,  48,    0.020f, 0.14f, 1.0f, 4000, 400,
     0.18f, 1.0f, 0.50f, 0.30f,  0.28f, 2.5f, 0.26f, 5600,   0.10f, 0,    111},   // Stricker
    {0.40f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 112},  // Blaster: own model
    {0.26f, 3500,  1.0f,  0.016f, 1.0f,  205,  100, 0.010f, 0.045f, 0.7f, 6200, 1400,
     0.05f, 0.85f, 0.20f, 0.12f,  0.12f, 2.0f, 0,   0,      0,      0,    113},  // M16a1
    {0.11f,  3900, 1.4f,  0.008f, 0.85f, 270,  140, 0.006f, 0.022f, 0.55f, 6500, 2600,
     0.025f, 0.6f, 0.06f, 0.05f,  0.05f, 1.6f, 0,   0,      0,      0,     114},  // MaxVolcano
    {0.19f,  2400,  1.0f,  0.014f, 0.8f,  170,  90, 0.010f, 0.04f, 0.75f, 4000, 1000,
     0.045f, 0.75f, 0.14f, 0.09f,  0.10f, 1.6f, 0,  0,      0,     0,     115},  // Tommy
    {0.95f, 1200, 0.7f,  0.030f, 0.6f,  90,   40, 0.020f, 0.10f, 0.8f, 0,  0,
     0,     0,    0.80f, 0.20f,  0.35f, 1.5f, 0,  0,      0,     0,    116},  // RPG: plus a whoosh
};

// Parallel to kReports. A name too few would compile and leave a null pointer at the end, which
// GunName would hand out.
constexpr const char* kNames[GunShots::kCount] = {"Glock", "Revolver",   "Uzi",   "Shotgun", "Fnp",      "Mp5",
                                                  "Aka",   "Desert",     "Ump",   "Muskete", "Stricker", "Blaster",
                                                  "M16a1", "MaxVolcano", "Tommy", "RPG"};

// A metallic click: a narrow band of noise with a high-passed snap on top.
void Click(SampleBuffer& b, double at, float hz, float gain, unsigned seed) {
    // The ringing part of the click. It takes `seed` and the snap below takes seed + 1, so one
    // click uses up two neighbouring seeds.
    SynthKit::AddNoise(b, {.at = at, .hz = hz, .q = 3.0f, .decay = 0.02f, .gain = gain, .seed = seed});
    // The snap sits higher and dies four times sooner than the band. For the Glock's 4800 Hz click
    // at gain 0.10 it is high-passed at 7680 Hz with gain 0.07.
    SynthKit::AddNoise(b, {.at = at,
                           .mode = Mode::HighPass,
                           .hz = hz * 1.6f,
                           .q = 0.7f,
                           .decay = 0.005f,
                           .gain = gain * 0.7f,
                           .seed = seed + 1});
}

// Sums the layers first, then distorts, adds the room, adds the mechanics and removes the rumble.
// Moving a layer past Drive or Room changes its sound even with the same settings. The length is
// fixed by r.length at the start, so decays and clicks have to fit inside it.
SampleBuffer Layered(const Report& r) {
    SampleBuffer b = SynthKit::Mono(r.length);
    SynthKit::AddNoise(b, {.hz = r.crackHz, .q = r.crackQ, .decay = r.crackDecay, .gain = r.crackGain, .seed = r.seed});
    // The first millisecond: the very top of the transient.
    SynthKit::AddNoise(
        b, {.mode = Mode::HighPass, .hz = 5000, .decay = 0.004f, .gain = 0.5f * r.crackGain, .seed = r.seed + 7});
    // The tone starts at 2.2 times bodyHz and drops to bodyEndHz: 550 Hz to 105 Hz for the Glock.
    // With no decay and full sustain, the level holds for the 4 ms gate, and the audible fade is
    // the release, set by bodyDecay.
    SynthKit::AddTone(b, {.hz = r.bodyHz * 2.2f,
                          .hzEnd = r.bodyEndHz,
                          .glide = r.bodyDrop,
                          .drop = true,
                          .attack = 0.0006f,
                          .decay = 0,
                          .sustain = 1,
                          .release = r.bodyDecay,
                          .gate = 0.004f,
                          .gain = r.bodyGain});
    // The filter closes over the same time as the level fades, so the blast gets darker as it gets
    // quieter.
    if (r.blastGain > 0)
        SynthKit::AddNoise(b, {.mode = Mode::LowPass,
                               .hz = r.blastHz,
                               .hzEnd = r.blastEndHz,
                               .sweep = r.blastDecay,
                               .q = 0.8f,
                               .hold = 0.004f,
                               .decay = r.blastDecay,
                               .gain = r.blastGain,
                               .seed = r.seed + 13});
    // Starts 5 ms late with a 10 ms attack, which leaves the first moment to the crack and body.
    if (r.tailGain > 0)
        SynthKit::AddNoise(b, {.at = 0.005,
                               .mode = Mode::LowPass,
                               .hz = 1100,
                               .hzEnd = 350,
                               .sweep = r.tailDecay,
                               .attack = 0.01f,
                               .decay = r.tailDecay,
                               .gain = r.tailGain,
                               .pink = true,
                               .seed = r.seed + 21});
    // Driving the sum rather than each layer lets the loud layers push against each other, which
    // glues them into one bang.
    SynthKit::Drive(b, r.drive);
    // Comes after the drive, so the reverberation itself is not distorted, and before the clicks,
    // so the mechanics stay dry and close.
    if (r.room > 0) SynthKit::Room(b, 0.5f, 0.55f, r.room);
    if (r.mechGain > 0) Click(b, r.mechAt, r.mechHz, r.mechGain, r.seed + 31);
    // The second click is lower and a little louder than the first. For the shotgun it comes at
    // 0.52 s, at 2600 * 0.8 = 2080 Hz with gain 0.16 * 1.1 = 0.176.
    if (r.mech2At > 0) Click(b, r.mech2At, r.mechHz * 0.8f, r.mechGain * 1.1f, r.seed + 41);
    // Last, so that it also removes the low rumble left by the drive and the room.
    SynthKit::HighPass(b, 35);
    return b;
}

// Black powder: the flint strikes, the pan flashes, then the charge goes off a beat later.
SampleBuffer Musket(const Report& r) {
    // Rendered on its own, so its drive and room do not touch the flint and pan sounds added
    // below.
    SampleBuffer flash = Layered(r);
    // The extra 0.05 s makes room for the 0.045 s delay of the main charge. With r.length at 1.15
    // s the charge ends at 1.195 s inside a 1.20 s buffer; a longer delay needs a longer buffer.
    SampleBuffer b = SynthKit::Mono(r.length + 0.05);
    Click(b, 0, 4500, 0.25f, r.seed + 51);
    SynthKit::AddNoise(b, {.at = 0.004,
                           .mode = Mode::HighPass,
                           .hz = 3500,
                           .attack = 0.004f,
                           .hold = 0.02f,
                           .decay = 0.03f,
                           .gain = 0.18f,
                           .seed = r.seed + 52});
    b.Add(flash, b.FramesOf(0.045));
    // Crackle of burning powder in the smoke.
    kx::dsp::Noise n(r.seed + 53);
    // The crackles draw from one noise source in sequence, so an added or removed draw changes all
    // the later ones.
    for (int k = 0; k < 14; ++k) {
        // Multiplying two draws crowds the crackles toward the start, where the smoke is thickest.
        // Two draws of 0.5 give 0.08 + 0.125 = 0.205 s, and a gain of about 0.04 below.
        const double at = 0.08 + 0.5 * n.Unit() * n.Unit();
        // Later crackles are quieter. The seed moves by 3 per step because each Click uses two
        // seeds.
        Click(b, at, 2500 + 2500 * n.Unit(), 0.05f * (1.0f - static_cast<float>(at)), r.seed + 60 + k * 3);
    }
    return b;
}

// A sci-fi zap: two detuned saws falling fast through a closing filter, a ringing sine and a
// short echo. No noise body: it must read as energy, not powder.
SampleBuffer Blaster(const Report& r) {
    // The row supplies just the length here; the tones below carry their own settings, and the
    // row's seed is not used.
    SampleBuffer b = SynthKit::Mono(r.length);
    // Pitch and low-pass both fall over 0.16 s, so the zap darkens as it drops.
    SynthKit::AddTone(b, {.hz = 2400,
                          .hzEnd = 170,
                          .glide = 0.16f,
                          .wave = Wave::Saw,
                          .attack = 0.001f,
                          .decay = 0.12f,
                          .sustain = 0.2f,
                          .release = 0.08f,
                          .gate = 0.1f,
                          .gain = 0.55f,
                          .detuneCents = 35,
                          .vibratoCents = 60,
                          .vibratoHz = 45,
                          .vibratoDelay = 0,
                          .lowpass = 9000,
                          .lowpassEnd = 900,
                          .lowpassTime = 0.16f,
                          .q = 2.5f});
    // The modulation fades over 0.08 s, sooner than the 0.14 s glide, so the tone starts harsh and
    // ends close to a plain sine.
    SynthKit::AddTone(b, {.hz = 1500,
                          .hzEnd = 300,
                          .glide = 0.14f,
                          .attack = 0.001f,
                          .decay = 0.15f,
                          .release = 0.06f,
                          .gain = 0.5f,
                          .fmRatio = 0.5f,
                          .fmIndex = 4,
                          .fmDecay = 0.08f});
    // A short low thump that gives the weight a noise body would otherwise give.
    SynthKit::AddTone(b, {.hz = 420,
                          .hzEnd = 70,
                          .glide = 0.03f,
                          .drop = true,
                          .attack = 0.001f,
                          .decay = 0,
                          .sustain = 1,
                          .release = 0.09f,
                          .gate = 0.005f,
                          .gain = 0.6f});
    // Added once all three tones are in, so the repeats carry the whole zap.
    SynthKit::Echo(b, 0.065f, 0.3f, 0.35f, 3500);
    SynthKit::HighPass(b, 40);
    return b;
}

// Rocket: a thump at the tube, then the motor roaring away (a swept band of noise).
SampleBuffer Rocket(const Report& r) {
    SampleBuffer b = Layered(r);
    // Added after Layered has finished, so the motor noise passes through neither the row's drive
    // nor its high-pass. The band climbs from 500 to 3200 Hz over 0.5 s while the level holds and
    // then fades.
    SynthKit::AddNoise(b, {.at = 0.02,
                           .hz = 500,
                           .hzEnd = 3200,
                           .sweep = 0.5f,
                           .q = 1.3f,
                           .attack = 0.06f,
                           .hold = 0.18f,
                           .decay = 0.55f,
                           .gain = 0.8f,
                           .pink = true,
                           .seed = r.seed + 71});
    SynthKit::AddNoise(b, {.at = 0.02,
                           .mode = Mode::HighPass,
                           .hz = 5000,
                           .q = 0.7f,
                           .attack = 0.06f,
                           .hold = 0.18f,
                           .decay = 0.55f,
                           .gain = 0.06f,
                           .seed = r.seed + 72});
    // This room covers the whole buffer, so the tube thump, which already had the row's room in
    // Layered, goes through a second one.
    SynthKit::Room(b, 0.6f, 0.5f, 0.2f);
    return b;
}

}  // namespace

SampleBuffer GunShots::Shot(int index) {
    // The clamped index must be used from here on; the raw one could read outside the table.
    const int i = index >= 0 && index < kCount ? index : 0;
    const Report& r = kReports[i];
    // The cases are row numbers of kReports. If rows are reordered, these must move with them, or
    // a gun gets another gun's builder.
    switch (i) {
        case 9:
            return Musket(r);
        case 11:
            return Blaster(r);
        case 15:
            return Rocket(r);
        default:
            return Layered(r);
    }
}

// Unlike Shot, an index out of range does not fall back to the first gun, so a log cannot show a
// wrong name for it.
const char* GunShots::GunName(int index) { return index >= 0 && index < kCount ? kNames[index] : ""; }
