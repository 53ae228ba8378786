/*
 * Hands out the music list in use. An installed list hides the current village's; the pointer is
 * borrowed, as nothing here copies or frees it.
 */
#include "gamedata/records/VillageMusicList.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"

namespace {

const CVillageMusicList* g_list = nullptr;

}  // namespace

const CVillageMusicList* GetVillageMusicList()
{
    if (g_list != nullptr)
        return g_list;
    const CVillageData* village = GameDataVillage();
    return village != nullptr ? &village->GetMusicList() : nullptr;
}

void SetVillageMusicList(const CVillageMusicList* list) { g_list = list; }
