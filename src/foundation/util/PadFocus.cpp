/*
 * Picks the input layer that may read the pad and gives the others an empty state. Enabling or
 * disabling a layer changes its priority and reselects the winner; layer readers then go through
 * GetState, which also checks the suspend count and the wait.
 */
#include "foundation/util/PadFocus.h"

#include <algorithm>

#include "platform/pad/Pad.h"

namespace {

// Priority of each layer when switched on.
constexpr int32_t kLayerPriority[CPadFocus::kLayerCount] = {0, 0, 1, 3, 2, 4};

// Repeat delay 8, interval 4, direction threshold 80, dead zone 80: a held button repeats at
// counts 1, 8, 12 and 16.
constexpr PadParameters kRunningParameters{8, 4, 80, 80};

constexpr int kSampledState = 0;
constexpr int kSystemState = 1;

}  // namespace

CPadFocus::CPadFocus(CPadManager& pads) : m_pads(pads)
{
    std::fill(std::begin(m_priority), std::end(m_priority), -1);
    // Matches what SelectActiveLayer yields with no layer switched on.
    m_enabled[kBaseLayer] = 1;
}

void CPadFocus::Init()
{
    m_pads.SetParameters(kRunningParameters);
    plat::PadSetIdleCancelThreshold(80, -1);
}

void CPadFocus::Update()
{
    m_pads.Update();
    if (m_waitFrames > 0)
        --m_waitFrames;
}

void CPadFocus::EnableLayer(int layer)
{
    if (layer < 1 || layer >= kLayerCount)
        return;
    m_priority[layer] = kLayerPriority[layer];
    SelectActiveLayer();
}

void CPadFocus::DisableLayer(int layer)
{
    if (layer < 1 || layer >= kLayerCount)
        return;
    m_priority[layer] = -1;
    SelectActiveLayer();
}

void CPadFocus::ClearLayers() { std::fill(std::begin(m_priority), std::end(m_priority), -1); }

void CPadFocus::SelectActiveLayer()
{
    int winner = -1;
    int32_t best = -1;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        // Strictly greater keeps the lower layer on a tie, and starting from -1 passes over
        // switched-off layers. With layers 2, 3 and 4 on, the priorities are 1, 3 and 2, so layer
        // 3 wins.
        if (m_priority[layer] > best) {
            best = m_priority[layer];
            winner = layer;
        }
    }
    std::fill(std::begin(m_enabled), std::end(m_enabled), 0);
    if (winner == kSystemLayer) {
        m_enabled[kSystemLayer] = 1;
    } else {
        if (winner < 0)
            winner = kBaseLayer;
        m_enabled[kBaseLayer] = 1;
        m_enabled[winner] = 1;
    }
    m_activeLayer = winner;
}

bool CPadFocus::IsLayerSet(int layer) const { return m_priority[layer] == kLayerPriority[layer]; }

void CPadFocus::Resume()
{
    if (m_suspendCount > 0)
        --m_suspendCount;
}

void CPadFocus::RaiseWaitFrames(int32_t frames) { m_waitFrames = std::max(m_waitFrames, frames); }

const PadButtonState& CPadFocus::GetState(int layer) const
{
    // The range tests come first so that m_enabled is not indexed out of bounds.
    if (layer < 0 || layer >= kLayerCount || m_enabled[layer] == 0 || m_suspendCount != 0 || m_waitFrames != 0) {
        return m_pads.GetState(CPadManager::kEmptyState);
    }
    return m_pads.GetState(layer == kSystemLayer ? kSystemState : kSampledState);
}

uint32_t CPadFocus::GetSampledPressed() const { return m_pads.GetState(kSampledState).pressed; }

// Held stays set, so the next sample does not take the same button for a new press. The system
// layer reads another state and keeps its presses.
void CPadFocus::ClearPressed() { m_pads.GetState(kSampledState).pressed = 0; }

CPadFocus& GetPadFocus()
{
    static CPadFocus focus;
    return focus;
}

void CPadInputBlock::Block()
{
    if (m_blocked != 0)
        return;
    m_focus.Suspend();
    m_blocked = 1;
}

void CPadInputBlock::Unblock()
{
    if (m_blocked == 0)
        return;
    m_focus.Resume();
    m_blocked = 0;
}
