#pragma once

#include "FuzzEnvironment.h"
#include "resource/MessageTable.h"

// Every read the game makes of a served message table: each message in file
// order, then each again by its id, touching the texts.
inline void WalkMessages(const CMessageTable& table)
{
    const int32_t count = table.GetCount();
    for (int32_t n = 0; n < count && n < 4096; ++n) {
        int32_t id = -1;
        const char* text = table.GetNth(n, &id);
        fuzzenv::TouchString(text);
        if (text != nullptr)
            fuzzenv::TouchString(table.Find(id));
    }
    fuzzenv::TouchString(table.GetNth(count, nullptr));
    fuzzenv::TouchString(table.GetNth(-1, nullptr));
    for (int32_t id : {-1, 0, 1, 100, 0x7FFFFFFF})
        fuzzenv::TouchString(table.Find(id));
}
