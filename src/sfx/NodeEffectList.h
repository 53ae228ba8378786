#pragma once

#include "sfx/SfxHandle.h"

#include <cstdint>

class CGameModel;

// One effect kept at a node of a model (a tool's glow): started at the node
// once the list is enabled, moved with it, ended when the node or the effect
// is gone.
class CNodeEffectList
{
public:
    enum EState : uint8_t { kEmpty = 0, kRunning = 1, kStartPending = 2, kEnded = 4 };

    CNodeEffectList() = default;
    CNodeEffectList(const CNodeEffectList&) = delete;
    CNodeEffectList& operator=(const CNodeEffectList&) = delete;
    // Stops a running effect.
    ~CNodeEffectList() { Init(); }

    // Empty, the effect stopped.
    void Init();
    // The entry's index (0), start pending; -1 (nothing changed) when the
    // entry is in use.
    int32_t Add(int32_t effectId, int32_t node);
    // On: a used entry is started anew at the next update; off: a running
    // effect ends.
    void SetEnabled(bool on);
    // The enabled byte alone (the attachment's drawn byte of the last frame).
    void SetEnabledByte(uint8_t on) { m_enabled = on; }
    // While enabled: starts a pending entry, moves a running one to its node
    // with the model's alpha.
    void Update(const CGameModel& model);

    uint8_t GetState() const { return m_state; }
    int32_t GetCount() const { return m_count; }
    int32_t GetEffectId() const { return m_effectId; }
    int32_t GetNode() const { return m_node; }
    SfxHandle GetHandle() const { return m_handle; }
    bool IsEnabled() const { return m_enabled != 0; }

private:
    void StopRunning();

    SfxHandle m_handle = kSfxHandleEmpty;
    int32_t m_effectId = -1;
    int32_t m_node = -1;
    uint8_t m_state = kEmpty;
    uint8_t m_count = 0;
    uint8_t m_enabled = 0;
};
