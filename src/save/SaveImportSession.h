#pragma once

#include <cstdint>

// Holds a save of one of the two sibling products while the title's data
// conversion looks at it. The readers of those products' saves are installed
// per kind (SetReader); none is built, so without one every loaded save is
// refused (IsValid false) and the session reports no hunters and no cats.
class CSaveImportSession
{
public:
    static constexpr int32_t kKindNone = -1;
    static constexpr int32_t kKindFirst = 0;
    static constexpr int32_t kKindSecond = 1;
    static constexpr uint32_t kBufferASize = 1483008;  // the first product's save (save kind 3)
    static constexpr uint32_t kBufferBSize = 1183744;  // the second product's save (save kind 4)

    CSaveImportSession(uint8_t* bufferA, uint8_t* bufferB) : m_bufferA(bufferA), m_bufferB(bufferB) {}
    ~CSaveImportSession();
    CSaveImportSession(const CSaveImportSession&) = delete;
    CSaveImportSession& operator=(const CSaveImportSession&) = delete;

    // Set by the caller before loading: 0 first product, 1 second, −1 none.
    int32_t m_kind = kKindNone;

    // True when the loaded data passes the reader of the session's kind;
    // false for any other kind and for a kind without a reader.
    bool IsValid() const;
    // The check of one kind's loaded buffer (kind 0: buffer A, 1: buffer B).
    using Reader = bool (*)(const uint8_t* buffer, uint32_t size);
    static void SetReader(int32_t kind, Reader reader);
    uint8_t* GetBufferA() const { return m_bufferA; }
    uint8_t* GetBufferB() const { return m_bufferB; }

    struct HunterInfo
    {
        char name[33] = {};
        int32_t playSeconds = 0;
        uint8_t sex = 0;
    };
    struct CatInfo
    {
        char name[33] = {};
        int32_t coatId = 0;
    };
    // False (an empty slot) for every slot while no save is accepted.
    bool GetHunterInfo(HunterInfo& out, int32_t slot) const;
    int32_t GetCatCount(int32_t slot) const;
    bool GetCatInfo(CatInfo& out, int32_t slot, int32_t cat) const;

private:
    uint8_t* m_bufferA;
    uint8_t* m_bufferB;
};

// The one session (game-resource heap, with both load buffers): Create makes
// it when there is none (null when the heap has no room) and returns it.
CSaveImportSession* CreateSaveImportSession();
void DestroySaveImportSession();
CSaveImportSession* GetSaveImportSession();
