#include "SourceToolMain.h"
#include "divine/DivineWriter.h"

// divine <source.txt> <Divine.bin>: the fortune-telling data file from its
// readable source; --seeds writes several as fuzz seeds.
int main(int argc, char** argv) { return RunSourceTool(argc, argv, "divine", "bin", &divine::BuildFromFile); }
