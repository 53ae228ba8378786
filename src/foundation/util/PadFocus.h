#pragma once

#include <cstdint>

#include "foundation/util/PadManager.h"

// Decides which reader owns the pad. Every reader names its layer; readers of
// any other layer see the empty state (nothing held or pressed, stick centred).
// Input is held back from everyone while suspended (the screen fades) and for
// a number of frames other code asks for.
class CPadFocus
{
public:
    static constexpr int kLayerCount = 6;
    static constexpr int kBaseLayer = 0;  // owns the pad when no other layer is on
    static constexpr int kFieldLayer = 1;
    static constexpr int kWindowLayer = 2;  // menus, talk windows, screens
    static constexpr int kMessageLayer = 3;
    static constexpr int kSceneLayer = 4;  // cut-scene player
    static constexpr int kSystemLayer = 5;

    // Samples through `pads`, which must outlive the focus.
    explicit CPadFocus(CPadManager& pads = GetPadManager());

    // Once at start-up: the running repeat, stick and dead-zone values and the
    // platform's idle-cancel threshold.
    void Init();
    // Once a frame before any reader: samples the pad and counts the input wait down.
    void Update();

    // Layers 1-5; other indices are ignored.
    void EnableLayer(int layer);
    void DisableLayer(int layer);
    void EnableFieldLayer() { EnableLayer(kFieldLayer); }
    void DisableFieldLayer() { DisableLayer(kFieldLayer); }
    void EnableWindowLayer() { EnableLayer(kWindowLayer); }
    void DisableWindowLayer() { DisableLayer(kWindowLayer); }
    void EnableMessageLayer() { EnableLayer(kMessageLayer); }
    void DisableMessageLayer() { DisableLayer(kMessageLayer); }
    void EnableSceneLayer() { EnableLayer(kSceneLayer); }
    void DisableSceneLayer() { DisableLayer(kSceneLayer); }
    // Switches every layer off without reselecting: the owner keeps the pad
    // until the next enable or disable (callers enable the field layer next).
    void ClearLayers();
    // Gives the pad to the switched-on layer of highest priority, the lower
    // layer among equals; layer 0 reads along unless layer 5 wins.
    void SelectActiveLayer();

    // True only while the field owns the pad.
    bool IsFieldLayerEnabled() const { return m_enabled[kFieldLayer] != 0; }
    // Whether the layer is switched on, owning the pad or not.
    bool IsWindowLayerSet() const { return IsLayerSet(kWindowLayer); }
    bool IsMessageLayerSet() const { return IsLayerSet(kMessageLayer); }
    bool IsSceneLayerSet() const { return IsLayerSet(kSceneLayer); }
    int32_t GetActiveLayer() const { return m_activeLayer; }

    // Each Suspend holds input back until a matching Resume; Resume at 0 does nothing.
    void Suspend() { ++m_suspendCount; }
    void Resume();
    int32_t GetSuspendCount() const { return m_suspendCount; }
    // Holds input back for at least `frames` more frames, counting this one;
    // never shortens a wait already asked for.
    void RaiseWaitFrames(int32_t frames);
    int32_t GetWaitFrames() const { return m_waitFrames; }

    // The state a reader of `layer` sees: the empty state unless the layer owns
    // the pad and input is not held back.
    const PadButtonState& GetState(int layer) const;
    uint32_t GetHeld(int layer) const { return GetState(layer).held; }
    uint32_t GetPressed(int layer) const { return GetState(layer).pressed; }
    uint32_t GetReleased(int layer) const { return GetState(layer).released; }
    uint32_t GetRepeat(int layer) const { return GetState(layer).repeat; }
    // Newly pressed on pad 0 whatever the layers, suspends and waits.
    uint32_t GetSampledPressed() const;
    int32_t GetAnalogX(int layer) const { return GetState(layer).analogX; }
    int32_t GetAnalogY(int layer) const { return GetState(layer).analogY; }
    // Forgets this frame's presses once a reader has acted on them.
    void ClearPressed();

private:
    bool IsLayerSet(int layer) const;

    CPadManager& m_pads;
    int32_t m_priority[kLayerCount];  // −1: switched off
    uint8_t m_enabled[kLayerCount] = {};
    int32_t m_suspendCount = 0;
    int32_t m_waitFrames = 0;
    int32_t m_activeLayer = kBaseLayer;
};

// The game's one pad focus, built on first use over GetPadManager().
CPadFocus& GetPadFocus();

// Pad 0's newly-pressed word, whatever the layers; the windows that read it
// clear it after an answer so that the press does not act twice.
inline uint32_t GetPadPressed() { return GetPadFocus().GetSampledPressed(); }
inline void ClearPadPressed() { GetPadFocus().ClearPressed(); }

// One count of the focus's suspension, held by its owner (the screen fades).
// Blocking or unblocking twice has no further effect; destruction unblocks.
class CPadInputBlock
{
public:
    explicit CPadInputBlock(CPadFocus& focus = GetPadFocus()) : m_focus(focus) {}
    ~CPadInputBlock() { Unblock(); }
    CPadInputBlock(const CPadInputBlock&) = delete;
    CPadInputBlock& operator=(const CPadInputBlock&) = delete;

    void Block();
    void Unblock();
    bool IsBlocked() const { return m_blocked != 0; }

private:
    CPadFocus& m_focus;
    uint8_t m_blocked = 0;
};
