#pragma once

#include "field/RequestQueue.h"

#include <cstdint>

// One entry of the village's ceremony record: its kind, its cat and the
// cat's place in work group 13's list (taken instead in extended mode).
struct CCeremonyEntry
{
    uint8_t kind = 0;
    int32_t catId = -1;
    int32_t castIndex = 0;
};

// The village's ceremony state beside the entry, as the ceremony record
// keeps it: the extended-mode byte and the ceremony and done flag words.
struct CCeremonyVillage
{
    uint8_t extendedMode = 0;
    uint32_t ceremonyFlags = 0;
    uint32_t doneFlags = 0;
};

// A ceremony: the screen covers, the ceremony's objects come out by its
// kind, its cat leaves its place for the scene of the kind, and the
// screen clears as the scene plays. Without an entry it ends at once.
class CCeremonyRequest final : public CRequest
{
public:
    static constexpr int32_t kCastGroup = 13;
    static constexpr int32_t kNoPlace = 999998;

    CCeremonyRequest(const CCeremonyEntry* entry, const CCeremonyVillage& village);
    void Update(float dt) override;
    int32_t GetCatId() const { return m_catId; }

    // 2: 109, 3: 110, 4: 111, 0 and 1: 116, others 255.
    static int32_t SceneOfKind(uint8_t kind);

private:
    void ShowObjects(const int32_t* ids, uint32_t count, uint32_t flags) const;
    void SetUpCat() const;

    CCeremonyEntry m_entry;
    CCeremonyVillage m_village;
    int32_t m_catId = -1;
    uint8_t m_hasEntry = 0;
};

// Made on the game-resource heap and submitted; null when the heap or the
// request queue refused it.
CCeremonyRequest* CreateCeremonyRequest(const CCeremonyEntry* entry, const CCeremonyVillage& village);
