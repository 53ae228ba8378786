/*
 * Drives the start-up and shutdown of the resource managers from one constant table of function
 * pointers. Creation walks the table forwards and installs the game model services after the last
 * row; destruction removes those services first and walks the table backwards. The managers
 * themselves live behind global pointers, which the rows read at the time of the call.
 */
#include "resource/ResourceManagers.h"

#include "platform/host/CallTrace.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelManager.h"
#include "resource/EventFileManager.h"
#include "resource/FaceDataManager.h"
#include "resource/FileDataManager.h"
#include "resource/FlverModelManager.h"
#include "resource/GameModelServices.h"
#include "resource/HmdModelManager.h"
#include "resource/LayoutFileManager.h"
#include "resource/MapModelManager.h"
#include "resource/MessageBank.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamFileBank.h"
#include "resource/ParamManager.h"
#include "resource/SceneModelManager.h"
#include "resource/TextureListManager.h"
#include "resource/TextureManager.h"
#include "resource/WeaponModelManager.h"

namespace {

// The global pointer is a template argument by reference, so each instance is a plain function
// without captures that fits the table and sees the pointer's current value.
template <typename TManager, TManager*& kInstance>
CResourceManager* ManagerOf()
{
    return kInstance;
}

template <typename TManager, TManager*& kInstance>
bool ManagerExists()
{
    return kInstance != nullptr;
}

CResourceManager* NoManager() { return nullptr; }

#define LUMITARA_MANAGER_ROW(cls, instance)                                                                            \
    {                                                                                                                  \
#cls, &cls::Create, &cls::Destroy, &ManagerOf < cls, instance>, &ManagerExists < cls, instance>                \
    }

// The order is a dependency order. CFileDataManager is created first and destroyed last, so it is
// still there when scene models, whose destructor releases file entries through it, go away.
constexpr ResourceManagerRow kRows[kResourceManagerRowCount] = {
    LUMITARA_MANAGER_ROW(CFileDataManager, g_fileDataManager),
    LUMITARA_MANAGER_ROW(CFlverModelManager, g_flverModelManager),
    LUMITARA_MANAGER_ROW(CHmdModelManager, g_hmdModelManager),
    LUMITARA_MANAGER_ROW(CEventFileManager, g_eventFileManager),
    LUMITARA_MANAGER_ROW(CChrActionManager, g_chrActionManager),
    LUMITARA_MANAGER_ROW(CSceneModelManager, g_sceneModelManager),
    LUMITARA_MANAGER_ROW(CObjModelManager, g_objModelManager),
    LUMITARA_MANAGER_ROW(CWeaponModelManager, g_weaponModelManager),
    LUMITARA_MANAGER_ROW(CMapModelManager, g_mapModelManager),
    LUMITARA_MANAGER_ROW(CChrModelManager, g_chrModelManager),
    LUMITARA_MANAGER_ROW(CTextureManager, g_textureManager),
    LUMITARA_MANAGER_ROW(CLayoutFileManager, g_layoutFileManager),
    LUMITARA_MANAGER_ROW(CTextureListManager, g_textureListManager),
    {"CMessageBank", &CMessageBank::Create, &CMessageBank::Destroy, &NoManager,
     [] { return GetMessageBank() != nullptr; }},
    {"CParamManager", [] { CParamManager::Create(); }, &CParamManager::Destroy, &NoManager,
     [] { return GetParamManager() != nullptr; }},
    {"CParamFileBank", [] { CParamFileBank::Create(); }, &CParamFileBank::Destroy, &NoManager,
     [] { return GetParamFileBank() != nullptr; }},
    LUMITARA_MANAGER_ROW(CFaceDataManager, g_faceDataManager),
    LUMITARA_MANAGER_ROW(CChrAnimBinderManager, g_chrAnimBinderManager),
};

#undef LUMITARA_MANAGER_ROW

}  // namespace

const ResourceManagerRow* GetResourceManagerRows() { return kRows; }

void CreateResourceManagers()
{
    plat::TraceCall("CreateResourceManagers");
    for (const ResourceManagerRow& row : kRows) {
        row.create();
        // Null for the three table rows, and for a manager that Create could not allocate; the
        // walk then goes on with the next row.
        if (CResourceManager* manager = row.manager())
            manager->AllocateBuckets();
    }
    InstallGameModelServices();
}

void DestroyResourceManagers()
{
    plat::TraceCall("DestroyResourceManagers");
    RemoveGameModelServices();
    // The test reads i before the decrement, so the body runs with 17 down to 0.
    for (int32_t i = kResourceManagerRowCount; i-- > 0;) {
        const ResourceManagerRow& row = kRows[i];
        // Buckets go first because the row finds its manager through the global pointer, which
        // Destroy clears.
        if (CResourceManager* manager = row.manager())
            manager->FreeBuckets();
        row.destroy();
    }
}
