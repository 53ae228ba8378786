/*
 * Holds one non-owned pointer to the installed character services, null until set.
 */
#include "world/CollisionServices.h"

namespace {
ICollisionCharacters* s_characters = nullptr;
}

void SetCollisionCharacters(ICollisionCharacters* characters) { s_characters = characters; }
ICollisionCharacters* GetCollisionCharacters() { return s_characters; }
