#pragma once

namespace kestrix {

// The kestrix binary: plays the game, or runs one of its tools. Returns the exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace kestrix
