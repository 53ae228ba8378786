#pragma once

#include "resource/ParamFile.h"
#include "resource/ParamRowView.h"

#include <cstdint>

class CBinderFile;
class CHeap;

constexpr int32_t kParamTableCount = 92;
constexpr uint32_t kParamPathBufferSize = 256;

// One record of the built-in list of tables: the key, a flag no operation
// reads (1: loaded by path by a scene) and the file name under "game:/Param/".
struct ParamTableRecord
{
    int32_t key;
    uint32_t flag;
    char name[32];
};
static_assert(sizeof(ParamTableRecord) == 40);

// The 92 records in their fixed order (not key order).
extern const ParamTableRecord ParamTableNames[kParamTableCount];

// The record of key, found linearly in record order; the first record
// ("Character.param") for a key no record holds.
const ParamTableRecord& FindParamTableName(int32_t key);

// Writes "game:/Param/" + the key's file name into buffer, cut to size bytes
// with the terminator. False (nothing written) when there is no manager or
// the buffer is null or empty.
bool FormatParamTablePath(char* buffer, uint32_t size, int32_t key);

// The parameter database: one table slot per key 0..91. One instance for the
// run, made by Create. Game thread only.
class CParamManager
{
public:
    // Allocates the instance from the game-resource heap; false (and no
    // instance) when that fails. An existing instance is kept.
    static bool Create();
    // Destroys the instance and every table it holds; nothing without one.
    static void Destroy();

    CParamManager();
    CParamManager(const CParamManager&) = delete;
    CParamManager& operator=(const CParamManager&) = delete;
    virtual ~CParamManager();

    // Puts a new table over image (available bytes, kept alive by its owner)
    // into slot key; the table comes from heap. False with the slot unchanged
    // for a null heap, a key outside 0..91, a filled slot, a failed
    // allocation or a malformed image. A null image gives a table without
    // rows. Polls the system callbacks once after a success.
    bool AttachTable(CHeap* heap, int32_t key, const void* image, uint32_t available);
    // AttachTable with the binder entry whose file-name part is the key's
    // file name (a null image when the binder has none).
    bool AttachTableFromBinder(CHeap* heap, int32_t key, const CBinderFile& binder);
    // Loads the file at path into a new table of heap in slot key. False with
    // the slot unchanged as for AttachTable, or when the file cannot be read
    // or is malformed.
    bool LoadTable(CHeap* heap, int32_t key, const char* path);
    // Frees the slot's table; an empty slot is left alone.
    void UnloadTable(int32_t key);

    // The row of id in table key; null for a key outside 0..91, an empty slot
    // or an absent id.
    const uint8_t* GetRow(int32_t key, uint32_t id);
    CParamRowView GetRowView(int32_t key, uint32_t id);
    // Forwarders to the slot's table: null or 0 for an empty slot or a key
    // outside 0..91.
    const uint8_t* GetRowByIndex(int32_t key, int32_t index, bool noBoundTest = false) const;
    CParamRowView GetRowViewByIndex(int32_t key, int32_t index) const;
    uint16_t GetRowCount(int32_t key) const;
    uint32_t GetRowId(int32_t key, int32_t index) const;
    CParamFile* GetTable(int32_t key) const;

    // The key's path in the manager's own buffer, valid until the next call.
    const char* MakeTablePath(int32_t key);

private:
    bool CanFill(CHeap* heap, int32_t key) const;

    CParamFile* m_tables[kParamTableCount] = {};
    char m_path[kParamPathBufferSize] = {};
};

// The instance, null before Create and after Destroy.
CParamManager* GetParamManager();

// Destroys a table made in a heap and frees it there (null does nothing).
void DeleteParamFile(CParamFile* table);
