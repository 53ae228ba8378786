#pragma once

#include "gamedata/SavedFormRecord.h"

#include <cstdint>

// One mark per special cat (Character row byte 67 set): mark i belongs to
// the (i + 1)-th special cat of the current village's roster in roster
// order, so a cat's mark moves when special cats before it come or go.
// Only the first eight special cats can be marked. Saved as the 8 bytes.
class CSpecialCatMarks : public CSavedFormRecord<8>
{
public:
    static constexpr int32_t kMarkCount = 8;
    static constexpr uint32_t kSpecialByteOffset = 67;

    CSpecialCatMarks() { Clear(); }

    void Clear() { ClearSavedForm(); }
    void Write(SaveDest destination) const { WriteSave(destination); }
    void Read(SaveSource source) { ReadSave(source); }

    // False when the cat is not one of the first eight special cats.
    bool MarkCat(int32_t catId);
    bool IsCatMarked(int32_t catId) const;
    // On a multiplayer guest only: every special cat in state 3 is marked.
    void MarkCatsInState3(bool multiplayerGuest);

    // The cat's place among the current roster's special cats; -1 when it
    // is none of them.
    static int32_t SpecialIndexOf(int32_t catId);
};
