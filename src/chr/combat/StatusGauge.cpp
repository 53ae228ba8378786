/*
 * Builds up fed amounts in numbered gauges, turns a gauge on at its threshold, then runs its timer
 * and its cooldown. CStatusGaugeSet owns the gauges and updates just those marked in a bit mask:
 * Add and Fire set a gauge's bit, and Update clears it once the gauge is idle. Fire and End call
 * the configured callback with phase 0 or 1, the place for RunStartRule and RunEndRule, which keep
 * the on-word, the interrupt byte and the exclusions between gauges. A remote copy refuses amounts
 * and is switched by RemoteOn and RemoteOff. Configure must come first, because an inactive gauge
 * ignores feeding, updates and stops.
 */
#include "chr/combat/StatusGauge.h"

#include "foundation/memory/HeapAlloc.h"

#include <algorithm>

namespace {

constexpr uint16_t kFlagLocal = 0x0002;
constexpr uint16_t kFlagFriendly = 0x0004;
constexpr uint16_t kFlagRemote = 0x0008;
constexpr uint16_t kFlagDisabled = 0x0080;
constexpr float kUnlimited = 9999.0f;
constexpr int32_t kGauge17 = 17;
constexpr int32_t kGauge18 = 18;
constexpr int32_t kGauge18EndEffect = 52;
constexpr int32_t kGauge18EndSound = 353;
constexpr uint32_t kEntryInterrupt = 14;
// A damage row's attribute bytes; attribute 25 leaves gauge 18 on.
constexpr uint32_t kDamageAttributeA = 0;
constexpr uint32_t kDamageAttributeB = 38;
constexpr uint8_t kKeepsGauge18 = 25;

}  // namespace

// --- CStatusGauge -----------------------------------------------------------

IGaugeCharacter& CStatusGauge::Character() const { return m_set.GetCharacter(); }

bool CStatusGauge::IsRemote() const { return m_set.IsRemote(); }

void CStatusGauge::Configure(const GaugeConfig& config)
{
    m_config = config;
    m_active = 1;
}

// A remote copy goes by its switched state because Update doesn't count its timer down. Elsewhere
// a positive timer is itself the on state, so clearing the timer turns the gauge off.
bool CStatusGauge::IsOn() const { return IsRemote() ? m_remoteOn != 0 : timer > 0.0f; }

void CStatusGauge::Add(float amount)
{
    if (IsRemote() || m_active == 0 || cooldown > 0.0f || IsOn())
        return;
    // With resistance 5, threshold 100 and value 90, an amount of 20 adds 15, and the sum of 105
    // fires. Reaching the threshold exactly fires too.
    value += ReduceAmount(amount);
    if (value < m_config.threshold)
        m_set.MarkUpdating(m_number);
    else
        Fire();
}

float CStatusGauge::ReduceAmount(float amount) const { return std::max(amount - m_config.resistance, 0.0f); }

void CStatusGauge::Fire()
{
    value = 0.0f;
    // A duration of 0 or less means on until stopped: Update doesn't count such a timer down, so
    // the large value just keeps IsOn true. The bonus isn't applied then.
    timer = m_config.duration > 0.0f ? m_config.duration + durationBonus : kUnlimited;
    cooldown = 0.0f;
    Character().PostGaugeStarted(m_number);
    if (m_config.callback != nullptr)
        m_config.callback(0, *this);
    if (m_config.effectId >= 0 && !(IsRemote() && m_config.mode == 1))
        Character().StartStatusEffect(m_number, m_config.effectId, m_config.attachPoint);
    m_set.MarkUpdating(m_number);
}

void CStatusGauge::End()
{
    value = 0.0f;
    // Cleared before the callback, so that RunEndRule's scan no longer counts this gauge as on.
    timer = 0.0f;
    // The update bit stays set, since Update still has to count this down.
    cooldown = m_config.cooldownDuration;
    if (m_number == kGauge18) {
        Character().StartStatusEffect(kGauge18, kGauge18EndEffect, m_config.attachPoint);
        Character().PlayEndSound(kGauge18EndSound);
    }
    latch = 0;
    if (m_config.callback != nullptr)
        m_config.callback(1, *this);
}

// Ends a running gauge, which starts its cooldown, drops the amount built up in an idle one, and
// leaves a cooling one to finish its wait.
void CStatusGauge::Stop()
{
    if (IsRemote() || m_active == 0)
        return;
    if (IsOn()) {
        End();
    } else if (cooldown == 0.0f) {
        value = 0.0f;
        timer = 0.0f;
    }
}

void CStatusGauge::Update(float dt)
{
    if (m_active == 0)
        return;
    IGaugeCharacter& c = Character();
    if (IsOn()) {
        if (IsRemote()) {
            if (m_config.mode != 1 && c.IsStatusEffectAlive(m_number))
                c.RefreshStatusEffect(m_number);
            return;
        }
        if (m_config.duration > 0.0f)
            timer -= dt;
        if (timer <= 0.0f)
            End();
        else if (c.IsStatusEffectAlive(m_number))
            c.RefreshStatusEffect(m_number);
        return;
    }
    if (cooldown > 0.0f) {
        cooldown -= dt;
        if (cooldown <= 0.0f) {
            cooldown = 0.0f;
            return;
        }
        if (m_number == kGauge18 && c.IsStatusEffectAlive(kGauge18))
            c.RefreshStatusEffect(kGauge18);
        return;
    }
    if (IsRemote() || value <= 0.0f) {
        m_set.ClearUpdating(m_number);
        return;
    }
    // At a decay rate of 2, a value of 10 and a dt of 0.5 leave 9. The update bit goes in the
    // update after value reaches 0.
    value = std::max(value - m_config.decayRate * dt, 0.0f);
}

// Goes idle without End, so no callback, effect or cooldown follows. The configuration and
// durationBonus are kept.
void CStatusGauge::Reset()
{
    value = timer = cooldown = 0.0f;
    m_remoteOn = 0;
    latch = 0;
}

void CStatusGauge::Force()
{
    // Doubling leaves room for the resistance: threshold 50 and resistance 20 give 100 - 20 = 80,
    // enough to fire. Add still refuses a gauge that is on or cooling.
    if (m_set.CanStart(m_number) && m_config.threshold >= 0.0f)
        Add(m_config.threshold * 2.0f);
}

int32_t CStatusGauge::RemoteOn()
{
    if (m_active == 0)
        return 0;
    if (IsOn() || !IsRemote())
        return IsOn() ? 1 : 0;
    // Set before Fire so that IsOn already holds while the callback runs.
    m_remoteOn = 1;
    Fire();
    return 1;
}

int32_t CStatusGauge::RemoteOff()
{
    if (m_active == 0)
        return 0;
    if (!IsOn() || !IsRemote())
        return IsOn() ? 1 : 0;
    // Cleared before End, because the end rule has to find this gauge off.
    m_remoteOn = 0;
    End();
    return 0;
}

// --- Gauge kinds ------------------------------------------------------------

void CDamageOverTimeGauge::Update(float dt)
{
    // The base update may end the gauge, so whether it is on is asked afterwards.
    CStatusGauge::Update(dt);
    if (IsRemote() || !IsOn())
        return;
    IGaugeCharacter& c = Character();
    const uint16_t flags = c.GetStatusFlags();
    // A quest player of another machine takes no ticks here.
    if ((flags & kFlagFriendly) != 0 && (flags & kFlagLocal) == 0)
        return;
    // tickTimer starts at 0 and Stop returns it there, which makes the first tick immediate.
    if (tickTimer > 0.0f)
        tickTimer -= dt;
    if (tickTimer > 0.0f)
        return;
    const CParamRowView row = c.GetAbnormalRow(0);
    if (!row)
        return;
    // The damage is at byte 17 * 16 = 272 and the interval at 276. An interval of 0 or less ticks
    // at every update.
    const uint32_t extra = uint32_t(kAbnormalExtraEntry * kAbnormalEntrySize);
    c.ApplyDamage(row.S32(extra));
    tickTimer = row.F32(extra + 4);
}

void CDamageOverTimeGauge::Stop()
{
    CStatusGauge::Stop();
    tickTimer = 0.0f;
}

void CProximityEndGauge::Update(float dt)
{
    CStatusGauge::Update(dt);
    if (IsRemote() || !IsOn())
        return;
    // Gauge 17 reads the row of gauge 2. The radius is at byte 17 * 16 + 8 = 280.
    const CParamRowView row = Character().GetAbnormalRow(m_number == kGauge17 ? 2 : m_number);
    const float radius = row.F32(uint32_t(kAbnormalExtraEntry * kAbnormalEntrySize + 8));
    if (row && Character().IsOpponentNear(radius))
        Stop();
}

float CScaledResistanceGauge::ReduceAmount(float amount) const
{
    // The factor scales the resistance, not the amount: at factor 2, resistance 5 takes 10 off an
    // amount of 30.
    return std::max(amount - m_config.resistance * m_set.GetFactor(8), 0.0f);
}

void CChainStageGauge::End()
{
    CStatusGauge::End();
    // The base End has given this gauge its own cooldown, which stands while another of gauges 7
    // to 9 is on. Once none is, the wait moves to gauge 7, and 8 and 9 are left without one.
    if (m_set.IsGaugeOn(7) || m_set.IsGaugeOn(8) || m_set.IsGaugeOn(9))
        return;
    if (CStatusGauge* first = m_set.GetGauge(7))
        first->cooldown = first->GetConfig().cooldownDuration;
    for (int32_t n : {8, 9}) {
        if (CStatusGauge* stage = m_set.GetGauge(n))
            stage->cooldown = 0.0f;
    }
}

float CChainStageGauge::ReduceAmount(float amount) const
{
    return std::max(amount - m_config.resistance * m_set.GetFactor(7), 0.0f);
}

void CDisablingGauge::Fire()
{
    CStatusGauge::Fire();
    Character().SetStatusFlags(kFlagDisabled);
}

void CActionSwitchGauge::Fire()
{
    CStatusGauge::Fire();
    IGaugeCharacter& c = Character();
    c.RequestGaugeSwitchState();
    // Enemy type 2 without the friendly flag is the one case that doesn't get the disabled flag.
    if ((c.GetStatusFlags() & kFlagFriendly) != 0 || c.GetEnemyType() != 2)
        c.SetStatusFlags(kFlagDisabled);
}

// --- CStatusGaugeSet --------------------------------------------------------

CStatusGaugeSet::~CStatusGaugeSet()
{
    for (CStatusGauge*& gauge : m_gauges) {
        if (gauge != nullptr)
            DeleteInHeap(gauge);
        gauge = nullptr;
    }
}

void CStatusGaugeSet::Put(int32_t n, CStatusGauge* gauge)
{
    if (n < 0 || n >= kGaugeCount)
        return;
    if (m_gauges[n] != nullptr)
        DeleteInHeap(m_gauges[n]);
    m_gauges[n] = gauge;
}

bool CStatusGaugeSet::IsRemote() const { return (m_character.GetStatusFlags() & kFlagRemote) != 0; }

bool CStatusGaugeSet::IsGaugeOn(int32_t n) const
{
    const CStatusGauge* gauge = GetGauge(n);
    return gauge != nullptr && gauge->IsActive() && gauge->IsOn();
}

// A neutral 1 for every slot leaves the resistances unscaled unless a derived set overrides this.
float CStatusGaugeSet::GetFactor(int32_t) const { return 1.0f; }

void CStatusGaugeSet::MarkUpdating(int32_t n)
{
    if (n < 0 || n >= kGaugeCount)
        return;
    // Gauge 18 lands in byte 2, bit 2 (18 / 8 and 18 % 8).
    m_mask[n / 8] = uint8_t(m_mask[n / 8] | (1u << (n % 8)));
    m_anyUpdating = 1;
}

void CStatusGaugeSet::ClearUpdating(int32_t n)
{
    if (n < 0 || n >= kGaugeCount)
        return;
    m_mask[n / 8] = uint8_t(m_mask[n / 8] & ~(1u << (n % 8)));
    m_anyUpdating = (m_mask[0] | m_mask[1] | m_mask[2]) != 0 ? 1 : 0;
}

bool CStatusGaugeSet::IsUpdating(int32_t n) const
{
    return n >= 0 && n < kGaugeCount && (m_mask[n / 8] & (1u << (n % 8))) != 0;
}

void CStatusGaugeSet::Update(float dt)
{
    // Handled before the early return, since an idle set would otherwise never reach the request.
    // It gets one attempt: the mark is cleared even if the gauge refuses.
    if (m_pending17 != 0) {
        ForceGauge(kGauge17);
        m_pending17 = 0;
    }
    if (m_anyUpdating == 0)
        return;
    for (int32_t byte = 0; byte < 3; ++byte) {
        // Updates set and clear bits as they run, so the byte is copied. A gauge newly marked in
        // this byte waits for the next update, while one in a later byte still runs in this one.
        const uint8_t bits = m_mask[byte];
        for (int32_t bit = 0; bit < 8; ++bit) {
            const int32_t n = byte * 8 + bit;
            if ((bits & (1u << bit)) != 0 && n < kGaugeCount && m_gauges[n] != nullptr)
                m_gauges[n]->Update(dt);
        }
    }
}

void CStatusGaugeSet::AddToGauge(int32_t n, int32_t amount)
{
    if (IsRemote() || amount < 1)
        return;
    CStatusGauge* gauge = GetGauge(n);
    if (gauge != nullptr && gauge->IsActive())
        gauge->Add(float(amount));
}

void CStatusGaugeSet::ForceGauge(int32_t n)
{
    if (CStatusGauge* gauge = GetGauge(n))
        gauge->Force();
}

void CStatusGaugeSet::StopAll()
{
    for (CStatusGauge* gauge : m_gauges) {
        if (gauge != nullptr)
            gauge->Stop();
    }
}

void CStatusGaugeSet::ResetAll()
{
    for (CStatusGauge* gauge : m_gauges) {
        if (gauge != nullptr)
            gauge->Reset();
    }
    // Reset runs no end rule, so the words those rules maintain are cleared here.
    onWord = 0;
    interrupt = 0;
    m_mask[0] = m_mask[1] = m_mask[2] = 0;
    m_anyUpdating = 0;
    m_pending17 = 0;
}

void CStatusGaugeSet::OnDamaged(int32_t amount, const CParamRowView* hitRow)
{
    if (IsRemote())
        return;
    for (int32_t n : {2, 4, 10, 11, 12, 17}) {
        // Asked afresh for each gauge, as a Stop runs a callback that may switch others. It also
        // rules out a null entry.
        if (IsGaugeOn(n))
            m_gauges[n]->Stop();
    }
    // Without a damage row gauge 18 stays on.
    if (hitRow != nullptr && hitRow->U8(kDamageAttributeA) != kKeepsGauge18 &&
        hitRow->U8(kDamageAttributeB) != kKeepsGauge18 && IsGaugeOn(kGauge18))
        m_gauges[kGauge18]->Stop();
    AddToGauge(3, amount);
}

int32_t CStatusGaugeSet::RemoteOn(int32_t n)
{
    CStatusGauge* gauge = GetGauge(n);
    return gauge != nullptr ? gauge->RemoteOn() : 0;
}

int32_t CStatusGaugeSet::RemoteOff(int32_t n)
{
    CStatusGauge* gauge = GetGauge(n);
    return gauge != nullptr ? gauge->RemoteOff() : 0;
}

bool CStatusGaugeSet::CanStartBy(int32_t n, const uint8_t (&matrix)[kGaugeCount][kGaugeCount]) const
{
    if (n < 0 || n >= kGaugeCount)
        return false;
    for (int32_t i = 0; i < kGaugeCount; ++i) {
        // A 0 in row n, column i forbids the start while gauge i is on, and i == n is tested too,
        // so a gauge can block its own restart. A 1 permits it, and RunStartRule then stops gauge
        // i. Other values let both run.
        if (IsGaugeOn(i) && matrix[n][i] == 0)
            return false;
    }
    return true;
}

bool CStatusGaugeSet::EntryInterrupts(int32_t n) const
{
    const CParamRowView row = m_character.GetAbnormalRow(n);
    // For gauge 3 this is byte 3 * 16 + 14 = 62.
    return row.U8(uint32_t(n * kAbnormalEntrySize) + kEntryInterrupt) != 0;
}

// Expects n from 0 to 18, as it indexes the matrix and shifts the on-word unchecked. A remote copy
// just records its bit, without stopping other gauges or sending a message.
void CStatusGaugeSet::RunStartRule(int32_t n, const uint8_t (&matrix)[kGaugeCount][kGaugeCount], int32_t message)
{
    if (!IsRemote()) {
        for (int32_t i = 0; i < kGaugeCount; ++i) {
            // Gauge n already counts as on when its callback runs, and stopping it here would end
            // it inside its own Fire.
            if (i != n && IsGaugeOn(i) && matrix[n][i] == 1)
                m_gauges[i]->Stop();
        }
        onWord |= 1u << n;
        m_character.SendGaugeState(message, n, true);
    } else {
        onWord |= 1u << n;
    }
    if (interrupt == 0 && n != kGauge17 && EntryInterrupts(n))
        interrupt = 1;
}

void CStatusGaugeSet::RunEndRule(int32_t n, int32_t message)
{
    onWord &= ~(1u << n);
    interrupt = 0;
    // Another interrupting gauge may still be on, so the byte is rebuilt from those left. Entry 17
    // is skipped because it holds other data.
    for (int32_t i = 0; i < kGaugeCount; ++i) {
        if (i != kGauge17 && IsGaugeOn(i) && EntryInterrupts(i)) {
            interrupt = 1;
            break;
        }
    }
    if (!IsRemote())
        m_character.SendGaugeState(message, n, false);
}
