#pragma once
// The instruments of the two themes, as sequencer note renderers. Drum kits take their drum in
// the note's variant (see the enums); pitched instruments follow the note number.
#include "engine/audio/synth/Sequencer.h"

class Instruments {
public:
    using Instrument = kx::dsp::Sequencer::Instrument;
    enum Drum { Kick = 0, Snare = 1, Clap = 2, Rim = 3, ClosedHat = 4, OpenHat = 5, Shaker = 6, Riser = 7 };

    // `soft`: the rounder, quieter kit of the menu.
    static Instrument Drums(bool soft);
    // Electric piano: two-operator FM with a bell-like attack that mellows.
    static Instrument ElectricPiano();
    // Round bass (triangle and sine, closed filter).
    static Instrument SoftBass();
    // Driving bass: saw and square through a plucked filter, sub sine under it.
    static Instrument PluckBass();
    // Wide saw pad (detuned voices), slow attack.
    static Instrument Pad();
    // Short pulse pluck for arpeggios, with its own dotted echo of `echoSeconds`.
    static Instrument Arp(float echoSeconds);
    // Singing saw lead with delayed vibrato and an echo of `echoSeconds`.
    static Instrument Lead(float echoSeconds);
    // FM bell for melodies.
    static Instrument Bell();
    // Wooden mallet (marimba-like) for counter-lines.
    static Instrument Mallet();
};
