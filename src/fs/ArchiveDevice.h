#pragma once

#include "foundation/text/String.h"
#include "foundation/thread/CriticalSection.h"
#include "fs/FileDevice.h"
#include "fs/KeyRecord.h"
#include "fs/StartSectorCache.h"

#include <cstddef>
#include <cstdint>

class CSystemListener;
struct CLoadSlot;

// "game:": the disc archive. The entry table (.BHD) and the name tree (.FAT)
// are held in memory; the pieces' bytes are read from the data file (.BND) as
// raw disc sectors, or from the installed copy on the memory stick while it is
// in use. Paths are "/name/of/file" (names case-insensitive), "id:N" (an
// entry id) or "index:N" (any piece of a file names the whole file). A read
// covers one piece: a whole read gives the first piece, GetSize the sum of
// all pieces; offsets must be multiples of 2048 and may start inside a piece
// only when it is stored plain and read from the disc.
//
// The installed copy: SetInstalledEnabled(true) switches to it after checking
// the file and its "PARAM.SFO"; a failed read from it is retried from the disc
// (except shortly after a resume) and leaves its cause in the last error:
// 0 none, -1 missing or not openable, -2 refused key, missing PARAM.SFO or a
// failed check, -3 the memory stick missing or removed.
class CArchiveDevice : public CFileDevice
{
public:
    static constexpr int32_t kEntryBytes = 40;
    static constexpr int32_t kHeaderBytes = 28;
    static constexpr uint32_t kFormatTag = 528;

    CArchiveDevice(const char* name, const char* root);
    ~CArchiveDevice() override;

    // Loads the entry table and name tree, finds the data file's first disc
    // sector and registers the power listener (and, for an installed path on
    // "ms0:", the memory-stick callback). False, with a message on stderr, for
    // a missing or malformed table or tree, a data or installed path of 128
    // bytes or more, or a data file whose first sector cannot be found.
    // installedPath and namesPath may be null.
    bool Open(const char* headerPath, const char* dataPath, const char* installedPath, const char* namesPath);

    // Waits for the read; the bytes it delivered (never past the piece), or 0.
    int32_t Read(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize) override;
    // 0 when the path names nothing, the offset is not a multiple of 2048 or
    // lies past the file, storedSize is above 0, or the read would start
    // inside a compressed piece or inside a piece of the installed copy.
    uint32_t ReadAsync(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, CLoadCallback* callback,
                       int32_t storedSize, int32_t ring) override;
    // The sum of the pieces' sizes; -1 when not found.
    int32_t GetSize(const char* path) override;
    void PrepareRetry(CLoadSlot& slot) override;
    // "game:/path/of/file" of the file whose piece the request read.
    bool NameRequest(const CLoadSlot& slot, CString256& out) const override;

    // What the last Open found wrong: the file it names and the fault (both
    // empty when the archive opened whole). A missing or unreadable name tree
    // is recorded too, though Open goes on without it (no name then resolves).
    const char* GetOpenFaultPath() const { return m_faultPath.Data(); }
    const char* GetOpenFault() const { return m_fault.Data(); }

    // The data file on the disc and the installed copy's path ("" when none).
    const char* GetDataPath() const { return m_dataPath.Data(); }
    const char* GetInstalledPath() const { return m_installedPath.Data(); }

    bool SetInstalledEnabled(bool enabled);
    bool IsInstalledInUse() const { return m_installedInUse != 0; }
    // The installed path is set and the file exists.
    bool IsInstalledAvailable();
    // The last installed-copy error, cleared.
    int32_t TakeLastError();
    int32_t PeekLastError() const { return m_lastError; }
    // The key of the installed copy (16 bytes used); the record must outlive the device.
    void SetInstallKey(const KeyRecord* key) { m_installKey = key; }

    void OnPower(int32_t argument, uint32_t flags);
    int32_t OnMemoryStickEvent(int32_t argument, uint32_t event);

    // The first entry of the file the path names and its piece count; false
    // when it names nothing.
    bool Lookup(const char* path, int32_t* firstEntry, int32_t* pieceCount) const;
    int32_t EntryCount() const { return static_cast<int32_t>(m_entryCount); }
    int32_t DataStartSector() const { return m_dataStartSector; }
    int32_t InstalledHandle() const { return m_installedHandle; }

protected:
    struct Entry
    {
        uint32_t id;
        uint32_t sector;
        uint32_t size;
        uint32_t storedSize;
        uint32_t checkWord;
        const uint8_t* digest;
    };
    Entry EntryAt(int32_t index) const;
    // Paths the drive serves: "disc0:" names and "umd1:" raw sectors.
    static bool IsDiscPath(const char* path);
    // The first length characters of a and b (all of them by default) are the
    // same but for the case of ASCII letters.
    static bool SameIgnoringCase(const char* a, const char* b, size_t length = SIZE_MAX);
    bool OpenImages(const char* headerPath, const char* dataPath, const char* installedPath, const char* namesPath);
    // Entry index of the file record the name walk finds, or -1.
    int32_t FindInDirectory(uint32_t directoryOffset, const char* path) const;
    bool CheckNames(uint32_t directoryOffset, int32_t depth, uint32_t* budget) const;
    // Appends to path the name of the file whose first piece is the last at
    // or before index, below the directory; the best entry index so far in best.
    void NameOfPiece(uint32_t directoryOffset, uint32_t index, const CString256& prefix, int32_t depth, int64_t* best,
                     CString256& out) const;
    bool EnableInstalled(bool enabled);
    int32_t CheckInstalled();
    int32_t OpenInstalled();
    void CloseInstalledHandles();

    CString128 m_dataPath;
    CString128 m_installedPath;
    CString128 m_faultPath;
    CString128 m_fault;
    int32_t m_dataStartSector = 0;
    uint8_t* m_header = nullptr;
    uint8_t* m_names = nullptr;
    uint32_t m_headerSize = 0;
    uint32_t m_namesSize = 0;
    uint32_t m_entryCount = 0;
    CCriticalSection m_lock;
    int32_t m_lastStatus = 0;
    int32_t m_lastReadSize = 0;  // bytes of the last request made
    uint8_t m_installedInUse = 0;
    CStartSectorCache m_startSectors{true};
    int32_t m_lastError = 0;
    CSystemListener* m_powerListener = nullptr;
    uint64_t m_lastResumeMicros = 0;
    const KeyRecord* m_installKey = nullptr;
    int32_t m_installedHandle = -1;
    int32_t m_previousHandle = -1;
    int32_t m_stickCallback = -1;
};
