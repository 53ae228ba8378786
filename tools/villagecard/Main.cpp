#include "SourceToolMain.h"
#include "villagecard/VillageCardWriter.h"

// villagecard <source.txt> <card>: a village card (or its older form) from
// its readable source; --seeds writes several as fuzz seeds.
int main(int argc, char** argv) { return RunSourceTool(argc, argv, "villagecard", "card", &BuildVillageCardFromFile); }
