#pragma once

#include "foundation/memory/FixedVector.h"

#include <cstdint>

class CChrActionResource;
class CChrAnimBinder;
class CChrModelBinder;
class CFlverModelResource;

// The files a scene acquires for its characters before it makes them, one
// reference each, released together once the characters hold their own.
struct CSceneFileBatch
{
    static constexpr uint32_t kBinderCapacity = 128;
    static constexpr uint32_t kPartCapacity = 256;

    CInlineFixedVector<CChrModelBinder*, kBinderCapacity> modelBinders;
    CInlineFixedVector<CChrAnimBinder*, kBinderCapacity> animBinders;
    CInlineFixedVector<CChrActionResource*, kBinderCapacity> actionFiles;
    CInlineFixedVector<CFlverModelResource*, kPartCapacity> headsAndBodies;
};

// Model binders, then action files, then animation binders, then heads and
// bodies, each through its cache; the lists are emptied.
void ReleaseSceneFiles(CSceneFileBatch& batch);

// The file numbers the characters of a scene need, each once.
struct CCharacterFileIds
{
    static constexpr uint32_t kCapacity = 100;

    CInlineFixedVector<int32_t, kCapacity> models;
    CInlineFixedVector<int32_t, kCapacity> heads;
    CInlineFixedVector<int32_t, kCapacity> bodies;
    CInlineFixedVector<int32_t, kCapacity> animationSets;
    CInlineFixedVector<int32_t, kCapacity> actions;
};

// Appends value unless the list holds it already (or is full).
void AppendUnique(CFixedVector<int32_t>& list, int32_t value);

// Two ascending lists merged into pairs: equal values pair up, any other
// value pairs with -1. At most capacity pairs.
struct CFilePair
{
    int32_t first = -1;
    int32_t second = -1;
};
uint32_t PairSorted(const CFixedVector<int32_t>& a, const CFixedVector<int32_t>& b, CFilePair* out, uint32_t capacity);

// The tools every player of an area carries, and the positions they go to.
inline constexpr int32_t kAreaToolIds[7] = {100, 400, 8020, 1130, 5000, 5010, 1020};
struct CToolPosition
{
    int32_t toolId;
    int32_t position;
};
inline constexpr CToolPosition kPlayerToolPositions[7] = {{400, 1},  {100, 2},  {8020, 3}, {1020, 4},
                                                          {5000, 5}, {5010, 6}, {1130, 7}};
