/*
 * Reaches a character's drop source through its components, and answers 0 or false when either of
 * the two is null.
 */
#include "chr/items/KnockoutDrops.h"

#include "chr/actor/ActorComponents.h"
#include "chr/items/DropItemSource.h"

int32_t DropRemainingItems(CActorComponents* components, const Vector4& position, int32_t dropRow)
{
    CDropItemSource* source = components != nullptr ? components->GetDropSource() : nullptr;
    return source != nullptr ? DropEnemyItems(source, position, dropRow) : 0;
}

bool SetRemainingDrops(CActorComponents* components, int32_t count)
{
    CDropItemSource* source = components != nullptr ? components->GetDropSource() : nullptr;
    if (source == nullptr)
        return false;
    // The count is passed on as it is; no range is checked here.
    source->SetRemaining(count);
    return true;
}
