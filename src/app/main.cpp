#include <cstdio>
#include <exception>

#include "app/cli/CommandLine.h"
#include "level/ContentError.h"

// Broken content is the content author's to fix: say which file and what, never abort with a core.
int main(int argc, char** argv) {
    try {
        return kestrix::RunCommandLine(argc, argv);
    } catch (const ContentError& e) {
        std::fprintf(stderr, "kestrix: broken content: %s (run `kestrix content check`)\n", e.what());
        return 2;
    }
}
