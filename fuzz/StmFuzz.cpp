// The state-machine image as the behaviour code reads it: load, then every
// record through its counts and every offset resolved and touched; a program
// that loads is then walked by the logic runner for a few updates, with a
// cat and an enemy on the field.
#include "FuzzEnvironment.h"
#include "ai/AiCandidateCache.h"
#include "ai/AiCharacters.h"
#include "ai/AiLogic.h"
#include "ai/AiLogicBinder.h"
#include "resource/KeyedDataResource.h"

#include <cstddef>
#include <cstdint>

namespace {

// Volatile, so the compiler has to keep the loads that feed it; otherwise the bytes read only to
// prove they are readable could be optimised away.
volatile uint32_t g_sink;

// Resolves the offset stored at byte `field` of a record and reads one byte there. A null target
// or one at or past the image's end is skipped, so an offset resolving exactly to the end is
// accepted without a read.
void Touch(const CStmDataResource& stm, const uint8_t* record, uint32_t field)
{
    const uint8_t* target = stm.Resolve(record, field);
    if (target != nullptr && target < stm.GetData() + stm.GetSize())
        g_sink = g_sink + *target;
}

// Two characters the commands can see: a cat at 0 and an enemy at 3.
class FuzzCharacters final : public IAiCharacters
{
public:
    // Stands behind the opaque CActor pointers: GetSlot casts a Character to CActor*, and the
    // getters cast it back through C() before reading. C() does not test for null, so getters that
    // use it need a pointer obtained from GetSlot or Resolve.
    struct Character
    {
        int32_t handle;
        uint16_t flags;
        float x;
    };
    // The handles 100 and 101 are repeated in Resolve, GetHeading and the loop in Walk, so a
    // change here must be made there too.
    Character characters[2] = {{100, kAiStatusFriendly | kAiStatusLocalPlayer, 0.0f}, {101, 0x40, 3.0f}};

    uint32_t GetSlotCount() const override { return 2; }
    CActor* GetSlot(uint32_t i) const override
    {
        return i < 2 ? reinterpret_cast<CActor*>(const_cast<Character*>(&characters[i])) : nullptr;
    }
    CActor* Resolve(int32_t handle) const override
    {
        return handle == 100 ? GetSlot(0) : (handle == 101 ? GetSlot(1) : nullptr);
    }
    int32_t FindHandleByCharacterId(int32_t) const override { return -1; }
    int32_t GetHandle(const CActor* a) const override { return C(a).handle; }
    uint16_t GetStatusFlags(const CActor* a) const override { return C(a).flags; }
    int32_t GetCharacterId(const CActor* a) const override { return C(a).handle; }
    bool GetRowLogicIndex(const CActor*, int32_t*) const override { return false; }
    // Both stand on the x axis, the cat at 0 and the enemy at 3, so they are always 3 units apart.
    bool GetPosition(const CActor* a, float out[3]) const override
    {
        out[0] = C(a).x;
        out[1] = out[2] = 0.0f;
        return true;
    }
    bool HasKindData(const CActor*) const override { return true; }
    void SetActionCode(CActor*, int32_t) override {}
    float GetGaugeValue(const CActor*, int32_t) const override { return 0.0f; }
    // In radians with sine giving x, 1.5 points almost along +x and -1.5 almost along -x, so the
    // cat and the enemy face each other.
    float GetHeading(const CActor* a) const override { return C(a).handle == 100 ? 1.5f : -1.5f; }
    float GetHitRadius(const CActor*) const override { return 0.3f; }
    bool IsCarriedOrHeld(const CActor*) const override { return false; }
    int32_t GetLinkedHandle(const CActor*) const override { return -1; }
    // Commands are dropped, so neither character moves between updates, whatever the program
    // orders.
    void WriteCommand(CActor*, int32_t, const float*) override {}
    bool GetActivityRow(int32_t, const uint8_t**, uint32_t*) const override { return false; }
    int32_t GetHitPoints(const CActor*) const override { return 10; }
    int32_t GetViewFlags(const CActor*) const override { return kAiViewListed | kAiViewSensed; }

private:
    static const Character& C(const CActor* a) { return *reinterpret_cast<const Character*>(a); }
};

// The characters are registered and the candidate cache created before any runner exists, and both
// are taken down after the program is released. An image that Adopt refuses skips the runs but
// still goes through the same teardown.
void Walk(const uint8_t* data, uint32_t size)
{
    static FuzzCharacters characters;
    SetAiCharacters(&characters);
    CAiCandidateCache::Create();
    CAiLogicBinder binder;
    if (binder.AllocateBuckets()) {
        if (CStmDataResource* program = binder.Adopt(data, size, 1)) {
            for (int32_t self : {100, 101}) {
                // Declared inside the loop, so each character starts with fresh state, and all
                // three objects are destroyed before Release gives up the program they were bound
                // to.
                CAiLogicContext context;
                CAiPerception perception;
                CAiLogicRunner runner;
                context.SetHandle(self);
                perception.Attach(&context, self);
                runner.Bind(&perception, &context, &binder, 1);
                runner.SwitchProgram(1);
                runner.ResetToFirstState();
                // Six steps of 0.4 advance the program by 2.4 in total, enough for more than one
                // update to act on what an earlier one left behind.
                for (int i = 0; i < 6; ++i) {
                    CAiCandidateCache::Get()->MarkStale();
                    runner.Update(0.4f);
                    g_sink = g_sink + static_cast<uint32_t>(runner.GetActionCode());
                }
            }
            binder.Release(program);
        }
        binder.Unload();
    }
    CAiCandidateCache::Destroy();
    SetAiCharacters(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Load takes a 32-bit size, and the cast would shorten a larger one: 0x100000004 would become
    // 4.
    if (size > 0xFFFFFFFFu)
        return 0;
    fuzzenv::Init();
    CStmDataResource stm;
    if (!stm.Load(data, static_cast<uint32_t>(size), nullptr, false))
        return 0;
    // States hold A and B records; each A has its own C records and each B its own D records. The
    // numbers passed to Touch are byte positions of offset fields within a record, so they must
    // follow the record layouts.
    for (int32_t s = 0; s < stm.GetStateCount(); ++s) {
        const uint8_t* state = stm.GetState(s);
        Touch(stm, state, 4);
        for (int32_t a = 0; a < stm.GetACount(s); ++a) {
            Touch(stm, stm.GetA(s, a), 8);
            Touch(stm, stm.GetA(s, a), 12);
            for (int32_t c = 0; c < stm.GetCCount(s, a); ++c) {
                Touch(stm, stm.GetC(s, a, c), 8);
                Touch(stm, stm.GetC(s, a, c), 12);
            }
        }
        for (int32_t b = 0; b < stm.GetBCount(s); ++b) {
            Touch(stm, stm.GetB(s, b), 4);
            for (int32_t d = 0; d < stm.GetDCount(s, b); ++d) {
                Touch(stm, stm.GetD(s, b, d), 8);
                Touch(stm, stm.GetD(s, b, d), 12);
            }
        }
    }
    // Measured after stm has loaded, so whatever stm still holds counts on both sides and only
    // what Walk fails to give back shows as a difference.
    const uint64_t before = fuzzenv::HeapsUsed();
    Walk(data, static_cast<uint32_t>(size));
    fuzzenv::CheckHeapsBack(before, "stm runner");
    return 0;
}
