#pragma once

#include "chr/action/StateTableView.h"

#include <cstdint>

class CActorComponents;
class CCharacterLoaderBase;
class CKindDataHolder;
class CRacerResource;

// The pig race's action kinds 201..226: racers run forward along x by their
// forward speed (per update, not scaled by dt) and sideways along z while
// steered, from their racer record and PigRacePlayer row.
namespace racerkinds {

constexpr int32_t kFirstKind = 201;
constexpr int32_t kLastKind = 226;

// Puts the kinds' rows into the characters' action table (or, with false,
// empties them again).
void InstallActionKinds(bool on);

void Begin(int32_t kind, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder* holder);
void Update(int32_t kind, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder* holder,
            float dt);
void End(int32_t kind, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder* holder);

// Keeps a pig on the course: a finished racer short of the goal limit, every
// racer past the start limit and, with the section, short of its costume
// kind's section limit (the race progress's float limits).
void ClampRacerToCourse(CRacerResource& racer, bool withSection);

template <int32_t Kind>
void BeginKind(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder* holder)
{
    Begin(Kind, loader, components, holder);
}

template <int32_t Kind>
void UpdateKind(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components,
                CKindDataHolder* holder, float dt)
{
    Update(Kind, loader, components, holder, dt);
}

template <int32_t Kind>
void EndKind(const CActionBlock&, CCharacterLoaderBase* loader, CActorComponents* components, CKindDataHolder* holder)
{
    End(Kind, loader, components, holder);
}

}  // namespace racerkinds
