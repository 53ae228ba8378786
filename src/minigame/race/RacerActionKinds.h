#pragma once

#include "chr/action/StateTableView.h"

#include <cstdint>

class CActorComponents;
class CCharacterLoaderBase;
class CCharacterStatus;
class CKindDataHolder;
class CRacerResource;
struct Matrix44;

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

// Keeps a pig on the course: inside the course frame's lateral band in z, a
// finished racer short of the goal limit, every racer past the start limit
// and, with the section, short of its costume kind's section limit.
void ClampRacerToCourse(CRacerResource& racer, bool withSection);

// A rider's shot, steered by the rider's held race item: items 7 and 17
// queue the homing shot at the leading pig (when that is another player's)
// and the rider fires bullet 9010; items 8 and 18 turn the shot, at most 45
// degrees, toward the nearest other pig ahead within the search range. When
// the rider's pig still holds an item, both use one and the race hears of
// it. The place moves by the race's shot offset. -1 (nothing fired) for a
// remote racer or outside a race.
int32_t SteerRiderShot(CCharacterStatus& rider, int32_t bulletId, uint8_t reaction, Matrix44* place);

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
