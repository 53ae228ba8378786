/*
 * Keeps the party's shared quest gauge and the timed drain that lowers it. Gains, losses and
 * fractions all end in Add, which applies the change on the host or in solo play, or sends it to
 * the host when the local member is a guest; the host then sends out the new value. Fill has to
 * follow the AddMaximum calls, because it derives the level thresholds from the maximum. Update
 * turns a level change into an AI message and publishes the values to the HUD. The companions'
 * commander reaches the gauge through a service object attached in CreateQuestGauge and detached
 * in DestroyQuestGauge.
 */
#include "event/QuestGauge.h"

#include "ai/AiCommandManager.h"
#include "ai/AiMessages.h"
#include "chr/manager/QuestGaugeCharacters.h"
#include "event/EventPlayer.h"
#include "foundation/memory/HeapAlloc.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetEventSync.h"
#include "multiplayer/NetSession.h"
#include "platform/host/CallTrace.h"

#include <algorithm>
#include <cmath>
#include <limits>

CQuestGauge* g_questGauge = nullptr;

namespace {

void PlayFeedbackOf(int32_t handle)
{
    IQuestGaugeCharacters* characters = GetQuestGaugeCharacters();
    if (characters != nullptr && characters->IsPartyMember(handle))
        characters->PlayGainFeedback(handle);
}

// The local member is a guest: its changes are the host's to make.
bool IsGuest()
{
    if (!IsMultiplayerActive())
        return false;
    const CNetMember* self = NetGetSelfMember();
    // Slot 0 is the host. When there is no own member to ask, the machine counts as the host and
    // applies its changes itself.
    return self != nullptr && self->slot != 0;
}

// Event payloads: a 16-bit amount, then the floor or rose bit (bit 0) and
// the character number (bits 1-5).
void SendEvent(int32_t event, int32_t amount, bool bit, int32_t handle, bool toHost)
{
    if (g_netEventSync == nullptr)
        return;
    const IQuestGaugeCharacters* characters = GetQuestGaugeCharacters();
    const uint8_t number =
        characters != nullptr ? static_cast<uint8_t>(characters->GetEventNumber(handle) & 0x1F) : 0x1F;
    // The low 16 bits travel, low byte first, with negatives in two's complement: amount -2 with
    // the bit clear and number 3 gives the bytes FE FF 06 00.
    const uint16_t low = static_cast<uint16_t>(static_cast<uint32_t>(amount) & 0xFFFFu);
    const uint8_t payload[4] = {static_cast<uint8_t>(low & 0xFF), static_cast<uint8_t>(low >> 8),
                                static_cast<uint8_t>((bit ? 1 : 0) | (number << 1)), 0};
    g_netEventSync->SendGameEvent(event, payload, sizeof(payload), toHost);
}

int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

namespace {

// The gauge and the retreat request as the companions' commander uses them.
class CAiQuestServices final : public IAiQuestServices
{
public:
    int32_t GetGaugeBand() const override
    {
        // Worked out from the current value, not from the level stored by the last Update, so it
        // follows changes made between two updates.
        const int32_t level = g_questGauge != nullptr ? g_questGauge->GetLevel(g_questGauge->GetValue()) : -1;
        return level >= 0 && level <= 2 ? level : -1;
    }
    int32_t GetGaugeValue() const override { return g_questGauge != nullptr ? g_questGauge->GetValue() : 0; }
    int32_t GetGaugeMaximum() const override { return g_questGauge != nullptr ? g_questGauge->GetMaximum() : 0; }
    void AddGaugeFraction(float fraction) override
    {
        if (g_questGauge != nullptr)
            g_questGauge->AddFraction(fraction, -1, true);
    }
    void RequestRetreat() override
    {
        if (g_questEventPlayer != nullptr)
            g_questEventPlayer->SetRetreatRequest(true);
    }
};

CAiQuestServices s_aiServices;

}  // namespace

void CreateQuestGauge()
{
    plat::TraceCall("CreateQuestGauge");
    if (g_questGauge == nullptr)
        g_questGauge = NewInHeap<CQuestGauge>(kHeapGameResource);
    // Attached even when the allocation gave no gauge: each service checks the pointer itself and
    // answers -1 or 0, or does nothing.
    SetAiQuestServices(&s_aiServices);
}

void DestroyQuestGauge()
{
    if (g_questGauge == nullptr)
        return;
    plat::TraceCall("DestroyQuestGauge");
    // Detached before the gauge is deleted, so the commander has no services left to call while it
    // goes away.
    SetAiQuestServices(nullptr);
    DeleteInHeap(g_questGauge);
    g_questGauge = nullptr;
}

// Both thresholds are still 0 here, so GetLevel(0) gives 2 and the first Update of an unfilled
// gauge posts no level message.
CQuestGauge::CQuestGauge() { m_level = GetLevel(0); }

void CQuestGauge::ResetMaximum()
{
    plat::TraceCall("CQuestGauge::ResetMaximum");
    m_maximum = 0;
    m_oneThird = 0;
    m_twoThirds = 0;
}

void CQuestGauge::AddMaximum(int32_t amount) { m_maximum = Clamp32(int64_t{m_maximum} + amount); }

void CQuestGauge::Fill()
{
    plat::TraceCall("CQuestGauge::Fill");
    m_value = m_maximum;
    // The products are cut to whole numbers: a maximum of 100 gives 33 and 66, so 32 is level 0,
    // 33 to 65 are level 1 and 66 upwards is level 2.
    m_oneThird = static_cast<int32_t>(static_cast<float>(m_maximum) * 0.33333334f);
    m_twoThirds = static_cast<int32_t>(static_cast<float>(m_maximum) * 0.6666667f);
}

int32_t CQuestGauge::GetLevel(int32_t value) const
{
    if (value < m_oneThird)
        return 0;
    return value < m_twoThirds ? 1 : 2;
}

void CQuestGauge::Add(int32_t delta, int32_t characterHandle, bool floor)
{
    // An empty gauge stays empty here, whatever the gain; Fill or Set must give it a value first.
    if (m_locked != 0 || delta == 0 || m_value < 1)
        return;
    // A guest leaves its own value alone and waits for the host's, which would otherwise count the
    // change a second time.
    if (IsGuest()) {
        SendEvent(kEventChange, delta, floor, characterHandle, true);
        return;
    }
    // Formed wide: a delta near either end of 32 bits must not wrap.
    const int64_t next = int64_t{m_value} + delta;
    if (delta > 0) {
        m_value = Clamp32(std::min<int64_t>(next, m_maximum));
        PlayFeedbackOf(characterHandle);
    } else {
        m_value = Clamp32(std::max<int64_t>(next, 0));
        if (floor && m_value <= 0)
            m_value = 1;
    }
    if (IsMultiplayerActive())
        SendEvent(kEventValue, m_value, delta > 0, characterHandle, false);
}

void CQuestGauge::Subtract(int32_t amount, int32_t characterHandle)
{
    // Negated in 64 bits because the smallest 32-bit number has no positive counterpart; it is
    // clamped to the largest one instead.
    Add(Clamp32(-int64_t{amount}), characterHandle, false);
}

void CQuestGauge::AddByKind(int32_t kind, int32_t characterHandle)
{
    if (m_value > 0 && kind >= 0 && kind < kKindCount)
        Add(kKindDeltas[kind], characterHandle, false);
}

void CQuestGauge::AddFraction(float fraction, int32_t characterHandle, bool floor)
{
    // Cut toward zero: 0.25 of a maximum of 150 adds 37, and -0.25 takes 37 away.
    if (m_value <= 0)
        return;
    // Clamped as a float first: NaN or a huge fraction must not overflow the
    // conversion.
    float amount = std::trunc(fraction * static_cast<float>(m_maximum));
    if (std::isnan(amount))
        return;
    // The upper bound is the largest float below 2^31; a float of 2147483647 would round up to
    // 2^31 and no longer fit.
    amount = std::clamp(amount, -2147483648.0f, 2147483520.0f);
    Add(static_cast<int32_t>(amount), characterHandle, floor);
}

void CQuestGauge::Set(int32_t value, bool rose, int32_t characterHandle)
{
    if (m_locked != 0)
        return;
    m_value = value;
    if (rose)
        PlayFeedbackOf(characterHandle);
}

void CQuestGauge::Reset()
{
    plat::TraceCall("CQuestGauge::Reset");
    // Unlocked first, since Add ignores a locked gauge. Going through Add also carries the drain
    // to the host or to the guests in shared play.
    m_locked = 0;
    Add(Clamp32(-int64_t{m_value}), -1, false);
}

void CQuestGauge::Update(float)
{
    const int32_t level = GetLevel(m_value);
    if (m_level != level) {
        CAiMessage message;
        ClearAiMessage(&message);
        message.kind = kAiMessageGaugeLevel;
        PostAiMessage(&message);
        m_level = level;
    }
    UiValueSet(kUiValue, m_value);
    UiValueSet(kUiMaximum, m_maximum);
    UiValueSet(kUiLevel, level);
}

void CQuestGaugeDrain::Setup(int32_t amount, float period)
{
    m_period = period;
    m_timeLeft = period;
    m_amount = amount;
    m_paused = 0;
}

void CQuestGaugeDrain::Clear()
{
    m_timeLeft = 0.0f;
    m_period = 0.0f;
    m_amount = 0;
    m_paused = 0;
}

int32_t CQuestGaugeDrain::GetDrainPerTick() const
{
    const IQuestGaugeCharacters* characters = GetQuestGaugeCharacters();
    const int32_t members = characters != nullptr ? characters->GetPartyCount() : 0;
    return Clamp32(int64_t{m_amount} * members);
}

void CQuestGaugeDrain::Update(float dt)
{
    // A period of 0, as Clear leaves it, switches the drain off; the negated comparison stops a
    // NaN period as well.
    if (!(m_period > 0.0f) || IsGuest() || m_paused != 0)
        return;
    m_timeLeft -= dt;
    if (m_timeLeft <= 0.0f) {
        if (g_questGauge != nullptr)
            g_questGauge->Subtract(GetDrainPerTick(), -1);
        // The countdown restarts from the full period and drops any overshoot, so one call drains
        // at most once, however long dt is.
        m_timeLeft = m_period;
    }
}
