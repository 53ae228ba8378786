/*
 * Runs the sound and the UI value that answer a call, as two heap-allocated singletons. Starting
 * the feedback arms the sound and begins a two-phase countdown; its update moves the phases,
 * writes the UI value and then updates the sound, which is where an armed request is played. Init
 * has to come before the first start for the sound to exist; without it the feedback still runs,
 * silently.
 */
#include "ai/AiCommandFeedback.h"

#include "foundation/memory/HeapAlloc.h"
#include "menu/UiSystem.h"
#include "sound/SePlayer.h"

namespace {

CAiCommandSound* s_sound = nullptr;
CAiCommandFeedback* s_feedback = nullptr;

}  // namespace

CAiCommandSound* CAiCommandSound::Create()
{
    if (s_sound == nullptr)
        s_sound = NewInHeap<CAiCommandSound>(kHeapGameResource);
    return s_sound;
}

void CAiCommandSound::Destroy()
{
    DeleteInHeap(s_sound);
    s_sound = nullptr;
}

CAiCommandSound* CAiCommandSound::Get() { return s_sound; }

void CAiCommandSound::Arm()
{
    // Right after creation the cooldown is exactly 0: the first call keeps
    // the (absent) current sound and plays nothing.
    if (m_request != 1)
        m_request = m_cooldown < 0.0f ? 1 : 2;
}

int32_t CAiCommandSound::Play(int32_t effect)
{
    if (m_playing.GetCount() >= kCapacity)
        return -1;
    const int32_t handle = PlaySe(effect, kVolume);
    m_cooldown = kCooldown;
    m_current = handle;
    m_playing.PushFront(Playing{handle, kCooldown});
    return handle;
}

int32_t CAiCommandSound::PlayRequested(int32_t effect)
{
    if (m_request == 1)
        return Play(effect);
    if (m_request == 2)
        return m_current;
    return -1;
}

void CAiCommandSound::Update(float dt)
{
    if (m_cooldown >= 0.0f)
        m_cooldown -= dt;
    if (m_request == 1 || m_request == 2)
        PlayRequested(kEffect);
    for (auto* node = m_playing.First(); node != m_playing.End();) {
        node->value.secondsLeft -= dt;
        // Both conditions must hold: a sound longer than a second stays listed until it ends, and
        // a shorter one keeps its place for the full second.
        if (node->value.secondsLeft < 0.0f && !IsSePlaying(node->value.handle)) {
            StopSe(node->value.handle, 0);
            node = m_playing.Erase(node);
        } else {
            node = node->next;
        }
    }
    // A request lasts for one update: unless Arm is called again before the next one, nothing more
    // is played.
    m_request = 0;
}

CAiCommandFeedback* CAiCommandFeedback::Create()
{
    if (s_feedback == nullptr)
        s_feedback = NewInHeap<CAiCommandFeedback>(kHeapGameResource);
    return s_feedback;
}

void CAiCommandFeedback::Destroy()
{
    DeleteInHeap(s_feedback);
    s_feedback = nullptr;
}

CAiCommandFeedback* CAiCommandFeedback::Get() { return s_feedback; }

void CAiCommandFeedback::Init()
{
    CAiCommandSound::Create();
    m_phase = 0;
    m_firstTimer = 0.0f;
    m_secondTimer = 0.0f;
}

void CAiCommandFeedback::Shutdown() { CAiCommandSound::Destroy(); }

void CAiCommandFeedback::Start()
{
    if (!CanStart())
        return;
    if (CAiCommandSound* sound = CAiCommandSound::Get())
        sound->Arm();
    if (UiValueGet(kUiValue) == 0)
        UiValueSet(kUiValue, 1);
    // Starting again during phase 1 puts both timers back to full, so repeated starts hold the UI
    // value at 1.
    m_phase = 1;
    m_firstTimer = kFirstPhase;
    m_secondTimer = kSecondPhase;
}

void CAiCommandFeedback::Update(float dt)
{
    if (m_phase == 1) {
        if (m_firstTimer <= 0.0f)
            m_phase = 2;
        else
            m_firstTimer -= dt;
    }
    if (m_phase == 2) {
        if (m_secondTimer <= 0.0f)
            m_phase = 0;
        else
            m_secondTimer -= dt;
    }
    // Phase 2 marks the feedback spent, which blocks further starts until ClearSpent; busy is
    // lifted only in phase 0.
    if (m_phase == 2) {
        UiValueSet(kUiValue, 2);
        m_spent = 1;
    } else if (m_phase == 0) {
        UiValueSet(kUiValue, 0);
        m_busy = 0;
    }
    if (CAiCommandSound* sound = CAiCommandSound::Get())
        sound->Update(dt);
}
