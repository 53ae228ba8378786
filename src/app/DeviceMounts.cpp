/*
 * Runs the mount step in a fixed order: start the file manager, add the four devices, then hand
 * over the keys, the check value and the staging buffers. What must outlive the call is either a
 * system-heap object or stored in the CDeviceSetup passed in, whose records are handed on by
 * address. The archive is the one device opened here, and the one whose pointer is tested and used
 * again by later steps.
 */
#include "app/DeviceMounts.h"

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/AesCipher.h"
#include "fs/ArchiveDevice.h"
#include "fs/DeviceKeys.h"
#include "fs/DeviceSetup.h"
#include "fs/FileManager.h"
#include "fs/FolderDevice.h"
#include "fs/IoDevice.h"
#include "platform/host/CallTrace.h"
#include "platform/host/ParentModule.h"
#include "platform/kernel/System.h"
#include "platform/umd/InstallKey.h"

#include <cstring>

namespace {

constexpr const char* kHeaderPath = "disc0:/PSP_GAME/USRDIR/LUMITARA.BHD";
constexpr const char* kDataPath = "disc0:/PSP_GAME/USRDIR/LUMITARA.BND";
constexpr const char* kInstalledPath = "ms0:/PSP/SAVEDATA/QVRT17302DATAINSTALL/LUMITARA.DBN";
constexpr const char* kNamesPath = "disc0:/PSP_GAME/USRDIR/LUMITARA.FAT";
constexpr const char* kMovieRoot = "disc0:/PSP_GAME/USRDIR/movie";
constexpr uint32_t kStagingAlignment = 64;

}  // namespace

void MountDevices(CDeviceSetup& setup)
{
    plat::TraceCall("MountDevices");
    CFileManager& files = GetFileManager();
    files.Init(CFileManager::kModeFromDisc);

    CArchiveDevice* game = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
    if (game != nullptr) {
        // Every game file is read through the archive: without it, or without
        // its names, there is no game to run.
        if (!game->Open(kHeaderPath, kDataPath, kInstalledPath, kNamesPath) || game->GetOpenFault()[0] != '\0')
            plat::ReportFileFault(game->GetOpenFaultPath(), game->GetOpenFault(), true);
        files.AddDevice(game, 0);
        setup.gameDevice = game;
    }
    files.AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "movie:", kMovieRoot), 0);
    files.AddDevice(NewInHeap<CFolderDevice>(kHeapSystem, "event:", "/event"), 0);
    files.AddDevice(NewInHeap<CFolderDevice>(kHeapSystem, "ai:", "/ai"), 0);

    const plat::ParentModuleShared& shared = plat::GetParentModuleShared();
    uint8_t cipherKey[devicekeys::kCipherKeyBytes];
    devicekeys::BuildCipherKey(shared.cipherKeyPiece, cipherKey);
    files.SetDecipher(NewInHeap<CAesCipher>(kHeapSystem, cipherKey));
    // The key lives on in the cipher only.
    std::memset(cipherKey, 0, sizeof(cipherKey));

    devicekeys::BuildDigestKey(shared.digestKeyPiece, setup.digestKeyStorage);
    // The record holds a pointer to the key bytes and the file manager gets the record's address,
    // so both sit in setup; locals would be gone once this function returns.
    setup.digestKey = KeyRecord{setup.digestKeyStorage, CDeviceSetup::kDigestKeySize};
    files.SetDigestKey(&setup.digestKey);

    // Of the four devices only the archive was given the path of an installed copy, so the install
    // key goes to it and not to the file manager.
    if (game != nullptr) {
        std::memcpy(setup.installKeyStorage, plat::GetInstallKey(), CDeviceSetup::kInstallKeySize);
        setup.installKey = KeyRecord{setup.installKeyStorage, CDeviceSetup::kInstallKeySize};
        game->SetInstallKey(&setup.installKey);
    }

    devicekeys::BuildCheckValue(shared.checkValuePiece, setup.checkValueStorage);
    setup.checkValue = KeyRecord{setup.checkValueStorage, CDeviceSetup::kCheckValueSize};
    files.SetCheckValue(&setup.checkValue);

    CHeap* system = GetHeap(kHeapSystem);
    // Without a system heap the two pointers keep the values setup came with, and those are what
    // SetStagingBuffers receives.
    if (system != nullptr) {
        setup.stagingA = system->AllocAligned(CDeviceSetup::kStagingSize, kStagingAlignment);
        setup.stagingB = system->AllocAligned(CDeviceSetup::kStagingSize, kStagingAlignment);
    }
    files.SetStagingBuffers(setup.stagingA, setup.stagingB, CDeviceSetup::kStagingSize);
}
