/*
 * Answers the AI's questions about characters and the quest field from plain vectors that a
 * benchmark fills and reads directly. The AI holds the records only as CActor and CCollectSpot
 * pointers, which are cast back to the record when a question comes in, and handles are an index
 * plus a base, so a lookup is a subtraction. A quest benchmark registers both objects, calls
 * Create, makes the singletons its mode needs, then calls Begin; after the frames it calls Destroy
 * before unregistering and freeing anything.
 */
#pragma once

// The world the AI benchmarks run in: characters and collection spots as
// plain records, a quest field whose camera sees x in [-60, 60], and the AI
// manager made with one program for enemies and companions.
#include "ai/AiCandidateCache.h"
#include "ai/AiCharacters.h"
#include "ai/AiLogicBinder.h"
#include "ai/AiManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The AI reads the first fields; code, target and steer keep what it last wrote, and counter goes
// both ways. Benchmarks look at code after their frames to see what the AI did.
struct BenchCharacter
{
    int32_t handle = 0;
    uint16_t flags = 0;
    float position[3] = {};
    float heading = 1.5f;
    int32_t code = 0;
    int32_t target = -1;
    int32_t counter = 0;
    float steer = 0.0f;  // the heading of the last command
};

class BenchCharacters : public IAiCharacters
{
public:
    std::vector<BenchCharacter> all;
    // Set this before Resize, which stamps it into the records; a later change would leave
    // GetHandle and Resolve disagreeing.
    int32_t handleBase = 1;  // character 0's handle
    // This and the next two fields give one answer for the whole cast, whichever actor is asked
    // about.
    int32_t viewFlags = kAiViewListed | kAiViewSensed;
    int32_t hitPoints = 10;
    bool hasLogicRow = true;

    // Growing the vector can move the records, and the pointers A hands out point into it, so the
    // size must be settled before the AI runs.
    void Resize(size_t count)
    {
        all.resize(count);
        for (size_t i = 0; i < count; ++i)
            all[i].handle = handleBase + static_cast<int32_t>(i);
    }

    // The CActor pointer is really the address of a BenchCharacter, so it must come from A and
    // must not be used as a real CActor.
    static BenchCharacter& C(const CActor* a) { return *reinterpret_cast<BenchCharacter*>(const_cast<CActor*>(a)); }
    CActor* A(size_t i) const { return reinterpret_cast<CActor*>(const_cast<BenchCharacter*>(&all[i])); }

    uint32_t GetSlotCount() const override { return static_cast<uint32_t>(all.size()); }
    CActor* GetSlot(uint32_t i) const override { return i < all.size() ? A(i) : nullptr; }
    CActor* Resolve(int32_t handle) const override
    {
        // With base 1 and 64 characters, handle 64 gives index 63, while 0 gives -1 and 65 gives
        // 64, both answered with null.
        const int32_t i = handle - handleBase;
        return i >= 0 && i < static_cast<int32_t>(all.size()) ? A(static_cast<size_t>(i)) : nullptr;
    }
    int32_t FindHandleByCharacterId(int32_t id) const override { return handleBase + id; }
    int32_t GetHandle(const CActor* a) const override { return C(a).handle; }
    uint16_t GetStatusFlags(const CActor* a) const override { return C(a).flags; }
    int32_t GetCharacterId(const CActor* a) const override { return C(a).handle - handleBase; }
    // The index is written even when hasLogicRow is false, so the return value alone says whether
    // it counts.
    bool GetRowLogicIndex(const CActor*, int32_t* out) const override
    {
        *out = 1;
        return hasLogicRow;
    }
    bool GetPosition(const CActor* a, float out[3]) const override
    {
        for (int i = 0; i < 3; ++i)
            out[i] = C(a).position[i];
        return true;
    }
    bool HasKindData(const CActor*) const override { return true; }
    void SetActionCode(CActor* a, int32_t code) override { C(a).code = code; }
    float GetGaugeValue(const CActor*, int32_t) const override { return 0.0f; }
    float GetHeading(const CActor* a) const override { return C(a).heading; }
    float GetHitRadius(const CActor*) const override { return 0.3f; }
    bool IsCarriedOrHeld(const CActor*) const override { return false; }
    int32_t GetLinkedHandle(const CActor*) const override { return -1; }
    // A null heading changes the code only and leaves the last steer in place.
    void WriteCommand(CActor* a, int32_t code, const float* heading) override
    {
        C(a).code = code;
        if (heading != nullptr)
            C(a).steer = *heading;
    }
    bool GetActivityRow(int32_t, const uint8_t**, uint32_t*) const override { return false; }
    int32_t GetHitPoints(const CActor*) const override { return hitPoints; }
    int32_t GetViewFlags(const CActor*) const override { return viewFlags; }
    void SetAiTarget(CActor* a, int32_t handle) override { C(a).target = handle; }
    int32_t GetAiCounter(const CActor* a) const override { return C(a).counter; }
    void SetAiCounter(CActor* a, int32_t v) override { C(a).counter = v; }
};

struct BenchSpot
{
    int32_t handle = 0;
    float x = 0.0f;
};

// Every spot is on stage, near and gatherable.
class BenchQuestField final : public IAiQuestField
{
public:
    std::vector<BenchSpot> spots;
    int32_t spotViewFlags = kAiSpotOnStage | (1 << 21);

    static const BenchSpot& S(const CCollectSpot* s) { return *reinterpret_cast<const BenchSpot*>(s); }

    bool IsInView(int32_t, float x) const override { return x >= -60.0f && x <= 60.0f; }
    float GetOverrun(const float[3]) const override { return 0.0f; }
    float GetFocusX() const override { return 0.0f; }
    float GetAnchorX() const override { return 0.0f; }
    bool GetKeptPoint(float out[3]) const override
    {
        out[0] = out[1] = out[2] = 0.0f;
        return true;
    }
    uint32_t GetSpotCount() const override { return static_cast<uint32_t>(spots.size()); }
    CCollectSpot* GetSpot(uint32_t i) const override
    {
        return i < spots.size() ? reinterpret_cast<CCollectSpot*>(const_cast<BenchSpot*>(&spots[i])) : nullptr;
    }
    // Spot handles run on from the first spot's.
    CCollectSpot* ResolveSpot(int32_t handle) const override
    {
        if (spots.empty())
            return nullptr;
        // Works only while the spots are stored in handle order without gaps. From a first handle
        // of 7 << 24, handle (7 << 24) + 23 gives index 23, the last of 24 spots. The 64-bit
        // difference keeps a very negative handle from overflowing.
        const int64_t i = static_cast<int64_t>(handle) - spots[0].handle;
        return i >= 0 && i < static_cast<int64_t>(spots.size()) ? GetSpot(static_cast<uint32_t>(i)) : nullptr;
    }
    int32_t GetSpotHandle(const CCollectSpot* s) const override { return S(s).handle; }
    bool IsSpotGatherable(const CCollectSpot*) const override { return true; }
    int32_t GetSpotViewFlags(const CCollectSpot*) const override { return spotViewFlags; }
    int32_t GetSpotKind(const CCollectSpot*) const override { return 1100; }
    float GetSpotStageX(const CCollectSpot* s) const override { return S(s).x; }
    bool GetSpotPosition(int32_t handle, float out[3]) const override
    {
        const CCollectSpot* s = ResolveSpot(handle);
        if (s == nullptr)
            return false;
        out[0] = S(s).x;
        out[1] = out[2] = 0.0f;
        return true;
    }
};

// The AI manager with `program` bound for the enemies (row 1) and the
// companions (row 31). The caller makes any mode singletons, then begins the
// quest-field mode with BeginQuestAi.
class CBenchQuestAi
{
public:
    // The binders are given pointers into m_program, so the program is copied into the member
    // first: callers pass a temporary vector that is gone once Create returns.
    void Create(const std::vector<uint8_t>& program)
    {
        m_program = program;
        CAiManager::Create();
        CAiManager* manager = CAiManager::Get();
        manager->GetEnemyBinder().AllocateBuckets();
        manager->GetCompanionBinder().AllocateBuckets();
        const auto size = static_cast<uint32_t>(m_program.size());
        m_adopted[0] = manager->GetEnemyBinder().Adopt(m_program.data(), size, 1);
        m_adopted[1] = manager->GetCompanionBinder().Adopt(m_program.data(), size, 31);
    }
    static void Begin()
    {
        CAiCandidateCache::Create();
        CAiManager::Get()->BeginMode(CAiManager::kModeQuestField);
    }
    void Destroy()
    {
        if (CAiManager* manager = CAiManager::Get()) {
            // Agents go first, then the programs are released through the binders, which are
            // reached through the manager and so need it still alive.
            manager->RemoveAllAgents();
            manager->GetEnemyBinder().Release(m_adopted[0]);
            manager->GetCompanionBinder().Release(m_adopted[1]);
            manager->Shutdown();
            CAiManager::Destroy();
        }
    }

private:
    std::vector<uint8_t> m_program;
    CStmDataResource* m_adopted[2] = {};
};
