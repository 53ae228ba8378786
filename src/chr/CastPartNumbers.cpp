/*
 * Resolves character rows to the file numbers they need, replacing the row's own head and body
 * where an imported or guest link is set, and gathers them in five duplicate-free lists. The lists
 * are appended to and not cleared first, so several calls can add to one result.
 */
#include "chr/CastPartNumbers.h"

#include "resource/CharacterRow.h"
#include "village/rules/SharedRules.h"

#include <algorithm>

namespace {

void AddUnique(CFixedVector<int32_t>& list, int32_t number)
{
    // The search comes first, so a repeated number takes no second place in the fixed capacity.
    if (number >= 0 && std::find(list.begin(), list.end(), number) == list.end())
        list.PushBack(number);
}

}  // namespace

void CollectCastPartNumbers(const int32_t* rowIds, uint32_t count, CCastPartNumbers& out)
{
    for (uint32_t i = 0; rowIds != nullptr && i < count; ++i) {
        if (rowIds[i] < 0)
            continue;
        const CCharacterRow character(static_cast<uint32_t>(rowIds[i]));
        if (!character.IsValid())
            continue;
        const CParamRowView& row = character.GetRow();
        const bool imported = character.GetImportedLink() > 0;
        const bool guest = character.GetGuestLink() > 0;

        const int32_t model = ResolvePlayerCharacterId(row.S16(4));
        int32_t head = row.S16(30);
        if (imported)
            head = character.GetImportedModelId();
        else if (guest)
            head = character.GetModelId();
        int32_t body = row.S16(28);
        if (imported)
            body = character.GetImportedSubModelId();
        if (guest)
            body = character.GetSubModelId();
        // The variant is added last, so it applies to a replaced body number as well as to the
        // row's own.
        body = AddPlayerModelVariant(body);
        int32_t animation = ResolvePlayerCharacterId(row.S16(44));
        // Tested after resolving, so the fallback depends on the resolved number and not on the
        // raw field.
        if (animation <= 0)
            animation = model;

        AddUnique(out.models, model);
        AddUnique(out.heads, head);
        AddUnique(out.bodies, body);
        AddUnique(out.animations, animation);
        AddUnique(out.actions, row.S16(16));
    }
}
