#include "chr/items/KnockoutDrops.h"

int32_t DropRemainingItems(CActorComponents*, const Vector4&, int32_t) { return 0; }

bool SetRemainingDrops(CActorComponents*, int32_t) { return false; }
