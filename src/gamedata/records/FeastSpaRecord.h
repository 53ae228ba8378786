#pragma once

#include "gamedata/SavedFormRecord.h"

#include <cstdint>

// The spa feasts of FeastSpaParam (table 83), kept in their 64-byte save
// form: sixteen s16 cast ids at 0, two reserved bytes, the two request bytes
// at 34 (request i: the feast of row i is asked for), 28 reserved bytes.
class CFeastSpaRecord : public CSavedFormRecord<64>
{
public:
    static constexpr int32_t kTableKey = 83;
    static constexpr int32_t kCastCount = 16;
    static constexpr int32_t kRequestCapacity = 2;

    CFeastSpaRecord() { Clear(); }

    void BootInit() {}
    void Shutdown() {}
    // All zero, the cast ids -1.
    void Clear();

    int32_t GetCastCount() const { return kCastCount; }
    // -1 outside 0..15.
    int32_t GetCastId(int32_t index) const;
    void SetCastId(int32_t index, int32_t id);
    // min(table rows, 2); 0 without the table.
    int32_t GetRequestCount() const;
    // The first request set below the request count; -1 when none.
    int32_t FindRequest() const;
    bool IsRequested(int32_t index) const;
    void SetRequest(int32_t index, bool on);
};
