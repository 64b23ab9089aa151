#include "app/cli/CommandLine.h"

int main(int argc, char** argv) { return kestrix::RunCommandLine(argc, argv); }
