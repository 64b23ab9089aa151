#pragma once

namespace kestrix {

// `kestrix sounds ...`: the game's synthesised clips.
//   sounds --list          name, channels, length, peak and loudness of every clip
//   sounds --export DIR    writes every clip as a 16-bit WAV file (DIR/<name>.wav)
// argv[0] is "sounds". Returns the exit code.
int RunSoundsCommand(int argc, char** argv);

}  // namespace kestrix
