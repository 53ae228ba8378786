/*
 * Turns a model id into a binder name and path and asks the matching model manager for that
 * binder, either read at once or only started; heads and bodies share one helper, while weapons
 * use a manager and resource type of their own.
 */
#include "resource/CharacterModelResources.h"

#include "resource/FlverModelManager.h"
#include "resource/WeaponModelManager.h"

#include <cstdio>

namespace {

constexpr int32_t kMaxModelId = 9999;

CFlverModelResource* LoadPart(const char* nameFormat, const char* pathFormat, int32_t id, bool async)
{
    if (id < 0 || id > kMaxModelId || g_flverModelManager == nullptr)
        return nullptr;
    // The id range checked above keeps names at six characters, so both buffers are large enough:
    // head 12 gives hp0012 and game:\model\head\hp0012.bnd.
    char name[16], path[64];
    std::snprintf(name, sizeof name, nameFormat, id);
    std::snprintf(path, sizeof path, pathFormat, name);
    return async ? g_flverModelManager->AcquireAsync(path, name, false, false)
                 : g_flverModelManager->Acquire(path, name, false, false);
}

}  // namespace

CObjModelResource* LoadWeaponResource(int32_t id, bool async)
{
    if (id < 0 || id > kMaxModelId || g_weaponModelManager == nullptr)
        return nullptr;
    char name[16], path[64];
    std::snprintf(name, sizeof name, "wp%04d", id);
    std::snprintf(path, sizeof path, "game:\\model\\weapon\\%s.bnd", name);
    return async ? g_weaponModelManager->AcquireAsync(path, name, false)
                 : g_weaponModelManager->Acquire(path, name, false);
}

CFlverModelResource* LoadHeadResource(int32_t id, bool async)
{
    return LoadPart("hp%04d", "game:\\model\\head\\%s.bnd", id, async);
}

CFlverModelResource* LoadBodyResource(int32_t id, bool async)
{
    return LoadPart("bp%04d", "game:\\model\\body\\%s.bnd", id, async);
}
