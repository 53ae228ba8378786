#include "gamedata/records/VillageMusicList.h"

namespace {

const CVillageMusicList* g_list = nullptr;

}  // namespace

const CVillageMusicList* GetVillageMusicList() { return g_list; }
void SetVillageMusicList(const CVillageMusicList* list) { g_list = list; }
