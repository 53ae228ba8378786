/*
 * Puts hit-point gauges over characters and takes them away again. ShowGauge is the way in: it
 * refreshes the gauge already on a handle or gives the handle to a free one. From then on the
 * gauge runs by itself through start, tracking, fade and reset, reading its character anew by
 * handle instead of keeping a pointer. While GetSeHoldMask is non-zero a step returns at once, so
 * its timers stand still. Init must open the layouts before Register looks them up by name, and
 * CloseLayouts detaches the gauges before it closes them.
 */
#include "screens/front/CharacterGaugeManager.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "village/HoldMask.h"

#include <algorithm>
#include <cstdio>

namespace {

CCharacterGaugeManager* s_gauges = nullptr;

// The flags end a gauge differently: with 0x4 set the target does not qualify and tracking resets
// at once, while 0x80 set or 0x10 clear sends it through the fade.
constexpr uint16_t kFlagFriendly = 0x4;
constexpr uint16_t kFlagDrawn = 0x10;
constexpr uint16_t kFlagDisabled = 0x80;
// The s16 of the combat row (EnemyParam's rank) that blocks the gauge.
constexpr uint32_t kBlockingOffset = 2;

// The result only tells whether there was a character manager. A handle that no longer resolves
// still returns true, with the cleared target and so qualifies false.
bool ReadFromCharacters(int32_t handle, GaugeTarget* out)
{
    *out = GaugeTarget{};
    CCharacterManager* characters = CCharacterManager::Get();
    if (characters == nullptr)
        return false;
    CActor* actor = characters->Resolve(EntityHandle(uint32_t(handle)));
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    if (status == nullptr)
        return true;
    out->statusFlags = status->flags;
    // The character's combat row ranks it: an enemy of a rank above 0 gets
    // no small gauge.
    const auto* common = dynamic_cast<const CCharacterStatusCommon*>(status);
    const CParamRowView row = common != nullptr ? common->GetCombatRow() : CParamRowView{};
    // Any non-zero value blocks, a negative one too.
    const bool blocked = row.S16(kBlockingOffset) != 0;
    out->qualifies = ref->IsActive() && (status->flags & kFlagFriendly) == 0 && !blocked;
    out->loaderFlag4 = ref->TestLoaderFlag4();
    out->hitPoints = status->stamina;
    out->maxHitPoints = status->maxStamina;
    Matrix44 node;
    if (ref->GetNodeMatrix(CCharacterGauge::kTrackedNode, &node)) {
        out->hasNode = true;
        // Row 3 of the matrix holds the node's translation.
        out->node[0] = node(3, 0);
        out->node[1] = node(3, 1);
        out->node[2] = node(3, 2);
    }
    return true;
}

GaugeTargetReader s_reader = nullptr;

// False without a character manager; out->qualifies tells the rest.
bool ReadTarget(int32_t handle, GaugeTarget* out)
{
    return s_reader != nullptr ? s_reader(handle, out) : ReadFromCharacters(handle, out);
}

bool Qualifies(int32_t handle)
{
    GaugeTarget target;
    return handle != -1 && ReadTarget(handle, &target) && target.qualifies;
}

// "Gauge1".."Gauge6" for indices 0..5.
void GaugeName(int32_t index, char (&name)[16])
{
    std::snprintf(name, sizeof(name), "Gauge%c", char('1' + (index % CCharacterGaugeManager::kGaugeCount)));
}

}  // namespace

// --- CCharacterGauge --------------------------------------------------------

const CCharacterGauge::StepFn CCharacterGauge::kSteps[7] = {nullptr,
                                                            &CCharacterGauge::StepStart,
                                                            &CCharacterGauge::StepTracking,
                                                            &CCharacterGauge::StepFade,
                                                            &CCharacterGauge::StepReset,
                                                            nullptr,
                                                            nullptr};
const CCharacterGauge::DrawFn CCharacterGauge::kDraws[1] = {nullptr};

CCharacterGauge::CCharacterGauge() : CStepSequence(127, kSteps, kDraws) {}

// The reader is shared by all gauges and is also used by ShowGauge's check, so both judge a handle
// by the same source.
void CCharacterGauge::SetTargetReader(GaugeTargetReader reader) { s_reader = reader; }

void CCharacterGauge::OnRemove() { LayoutSetVisible(m_layout, false); }

// Call again with null to detach. If there is no red bar, m_barRect keeps its former values;
// UpdateBars measures both bars against it.
void CCharacterGauge::Attach(CLayoutDialog* layout)
{
    m_layout = layout;
    m_red = DialogFindItem(layout, "gage_red");
    m_yellow = DialogFindItem(layout, "gage_yellow");
    if (m_red != nullptr)
        m_red->GetRect(m_barRect);
}

// Leaving kFree marks the gauge as in use at once, so a second ShowGauge for the same handle finds
// it even before StepStart has run.
void CCharacterGauge::Take(int32_t handle)
{
    m_character = handle;
    m_step = kStart;
}

// A new hit restarts the two seconds and undoes a fade in progress. m_trail is left alone, so the
// yellow bar goes on from where it was.
void CCharacterGauge::Refresh()
{
    m_showTime = 0;
    m_fadeTime = 0;
    SetAlpha(255);
    if (m_step == kFade)
        m_step = kTracking;
}

void CCharacterGauge::SetAlpha(uint8_t alpha)
{
    if (m_layout != nullptr)
        m_layout->SetAlpha(alpha);
}

void CCharacterGauge::StepStart(float)
{
    if (GetSeHoldMask() != 0)
        return;
    GaugeTarget target;
    if (!ReadTarget(m_character, &target)) {
        m_step = kReset;
        return;
    }
    // The trail starts at the hit points read now, so a later drop leaves the yellow bar longer
    // than the red one.
    if (target.qualifies)
        m_trail = target.hitPoints;
    m_showTime = 0;
    m_fadeTime = 0;
    m_released = 0;
    SetAlpha(255);
    // A target that does not qualify also goes on to tracking, which then resets it.
    m_step = kTracking;
}

void CCharacterGauge::StepTracking(float dt)
{
    if (GetSeHoldMask() != 0)
        return;
    GaugeTarget target;
    // A character that is gone or no longer qualifies loses its gauge without a fade.
    if (!ReadTarget(m_character, &target) || !target.qualifies) {
        m_step = kReset;
        return;
    }
    // Tested before m_released, so a released gauge whose character has just died still fades.
    if (target.hitPoints <= 0 || (target.statusFlags & kFlagDisabled) != 0 || target.loaderFlag4 ||
        (target.statusFlags & kFlagDrawn) == 0) {
        m_step = kFade;
        return;
    }
    if (m_released != 0) {
        m_step = kReset;
        return;
    }
    // Placed and filled before it is made visible, so it does not appear at the spot of its last
    // use.
    UpdateBars(target, dt);
    LayoutSetVisible(m_layout, true);
    m_showTime += dt;
    if (m_showTime >= kShowTime)
        m_step = kFade;
}

void CCharacterGauge::StepFade(float dt)
{
    if (GetSeHoldMask() != 0)
        return;
    // Uses the time before this step is added: the first fade step draws at 255, and at 0.25 s it
    // is 0.5 * 255 = 127. The last step may still be above 0; StepReset does the hiding.
    SetAlpha(uint8_t(std::clamp((1.0f - m_fadeTime / kFadeTime) * 255.0f, 0.0f, 255.0f)));
    GaugeTarget target;
    // The bars keep moving during the fade. A target that stops qualifying freezes them, but the
    // fade runs on.
    if (ReadTarget(m_character, &target) && target.qualifies)
        UpdateBars(target, dt);
    m_fadeTime += dt;
    if (m_fadeTime >= kFadeTime)
        m_step = kReset;
}

void CCharacterGauge::StepReset(float)
{
    if (GetSeHoldMask() != 0)
        return;
    if (m_layout != nullptr) {
        m_layout->MoveTo(0, 0);
        m_layout->SetVisible(0);
    }
    // The layout stays attached, so the gauge can be taken again. Alpha is restored by StepStart,
    // not here.
    m_character = -1;
    m_trail = 0;
    m_showTime = 0;
    m_fadeTime = 0;
    m_released = 0;
    m_step = kFree;
}

void CCharacterGauge::UpdateBars(const GaugeTarget& target, float dt)
{
    // Without the tracked node the gauge keeps its place and its bars.
    if (!target.hasNode)
        return;
    float x = 0, y = 0;
    WorldToScreen(&x, &y, target.node);
    if (m_layout != nullptr)
        m_layout->MoveTo(float(int32_t(x)), float(int32_t(y)));
    // The yellow bar closes in on the hit points and is clamped so it cannot overshoot. Going
    // down, the cut to an integer rounds in its favour: from 50 towards 30 with dt 0.03, 49.7
    // becomes 49.
    const int32_t current = target.hitPoints;
    if (m_trail < current)
        m_trail = std::min(int32_t(float(m_trail) + kTrailSpeed * dt), current);
    else if (m_trail > current)
        m_trail = std::max(int32_t(float(m_trail) - kTrailSpeed * dt), current);
    // A maximum of 0 shows empty bars rather than dividing by it.
    const float max = float(target.maxHitPoints);
    LayoutSetGauge(m_red, m_barRect, max > 0 ? float(current) / max : 0.0f);
    LayoutSetGauge(m_yellow, m_barRect, max > 0 ? float(m_trail) / max : 0.0f);
}

// --- CCharacterGaugeManager -------------------------------------------------

void CCharacterGaugeManager::Create()
{
    if (s_gauges == nullptr)
        s_gauges = NewInHeap<CCharacterGaugeManager>(kHeapGameResource);
}

// The gauges are not deleted here, as the manager holds plain pointers to them. Clearing s_gauges
// lets Create make a new instance.
void CCharacterGaugeManager::Destroy()
{
    if (s_gauges == nullptr)
        return;
    DeleteInHeap(s_gauges);
    s_gauges = nullptr;
}

CCharacterGaugeManager* CCharacterGaugeManager::Get() { return s_gauges; }

void CCharacterGaugeManager::Init()
{
    if (g_menuManager == nullptr)
        return;
    char name[16];
    for (int32_t i = 0; i < kGaugeCount; ++i) {
        GaugeName(i, name);
        // Six layouts from one source, told apart by name, which is how Register and CloseLayouts
        // find them.
        g_menuManager->OpenLayout(name, "Enemy_gage", 0);
    }
}

void CCharacterGaugeManager::Register(int32_t index, CCharacterGauge* gauge)
{
    if (index < 0 || index >= kGaugeCount || gauge == nullptr)
        return;
    char name[16];
    GaugeName(index, name);
    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout(name) : nullptr;
    LayoutSetVisible(layout, false);
    // The gauge is stored even when no layout was found; ShowGauge gives up when it comes to such
    // a gauge.
    m_gauges[index] = gauge;
    gauge->Attach(layout);
}

void CCharacterGaugeManager::CloseLayouts()
{
    // The quest screen may remove its gauges after this: they must not
    // reach the closed layouts.
    for (CCharacterGauge* gauge : m_gauges)
        if (gauge != nullptr)
            gauge->Attach(nullptr);
    ForgetGauges();
    if (g_menuManager == nullptr)
        return;
    char name[16];
    for (int32_t i = 0; i < kGaugeCount; ++i) {
        GaugeName(i, name);
        if (g_menuManager->FindLayout(name) != nullptr)
            g_menuManager->CloseLayout(name, 1, true);
    }
}

int32_t CCharacterGaugeManager::ShowGauge(int32_t handle)
{
    // Recorded before the check, so GetLastAsked also reports handles that were refused.
    m_lastAsked = handle;
    if (!Qualifies(handle))
        return 0;
    int32_t inUse = 0;
    CCharacterGauge* longest = nullptr;
    for (CCharacterGauge* gauge : m_gauges) {
        if (gauge == nullptr || !gauge->IsInUse())
            continue;
        ++inUse;
        // On equal times the lower index stays. Fading gauges count as in use and can be picked as
        // well.
        if (longest == nullptr || gauge->GetShowTime() > longest->GetShowTime())
            longest = gauge;
        if (gauge->GetCharacter() == handle) {
            gauge->Refresh();
            return 1;
        }
    }
    // At most three on screen: the one shown longest vanishes unfaded.
    if (inUse >= kMaxShown && longest != nullptr)
        longest->Release();
    // A released gauge stays in use until its own steps have reset it, so the newcomer needs
    // another one. That is why there are more gauges than may show: with 0, 1 and 2 in use, one of
    // them is released and gauge 3 is taken.
    for (CCharacterGauge* gauge : m_gauges) {
        if (gauge == nullptr || gauge->IsInUse())
            continue;
        if (gauge->GetLayout() == nullptr || handle == -1)
            return 0;
        gauge->Take(handle);
        return 1;
    }
    return 0;
}
