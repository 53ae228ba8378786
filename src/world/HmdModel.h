#pragma once

#include "foundation/memory/FileBuffer.h"
#include "foundation/text/String.h"

#include <cstdint>

// One HMD model of the world (collision and map parts), loaded by the
// resource layer out of a binder entry. What the world reads of it so far:
// its name and the 16-byte part records; the collision code completes it.
class CHmdModel
{
public:
    static constexpr uint32_t kPartSize = 16;
    static constexpr uint32_t kPartCountOffset = 16;

    CHmdModel();
    virtual ~CHmdModel();
    CHmdModel(const CHmdModel&) = delete;
    CHmdModel& operator=(const CHmdModel&) = delete;

    // A world instance of the model; none are made yet (null).
    virtual void* CreateInstance() { return nullptr; }
    // The image's part count (its 32-bit word at offset 16); 0 without one.
    virtual int32_t PartCount() const;
    // The index-th part record, or the default record outside 0..count-1.
    virtual const uint8_t* PartAt(int32_t index) const;

    // Keeps the entry's file name, copies the image when transient and
    // builds the part array. 0 for no data, an image too short for its
    // header or whose part count does not fit it, or no room.
    int32_t Load(const uint8_t* data, int32_t size, const char* entryName, bool transient);
    void Unload();
    const char* GetName() const { return m_name.Data(); }

private:
    CString16 m_name;
    CFileBuffer m_buffer;
    const uint8_t* m_image = nullptr;
    uint8_t* m_parts = nullptr;
    int32_t m_partCount = 0;
};

// The part record PartAt answers outside the parts.
const uint8_t* GetDefaultHmdPart();

// The scene binder's name lookup for its scene description: the world's
// object of that name. The world keeps no named objects yet: null.
void* ResolveSceneName(const char* name);
