#pragma once

#include "foundation/util/PadButtonState.h"

// Samples the controller once a frame into six button states. States 0-4 get
// every sample; state 5 never does and reads clear for ever (the empty state
// the focus layers hand out).
class CPadManager
{
public:
    static constexpr int kStateCount = 6;
    static constexpr int kEmptyState = 5;

    // Puts the controller into analog sampling.
    CPadManager();

    // Reads the latest sample without waiting; a missing sample updates the
    // states with none (see PadButtonState::Update).
    void Update();

    // index must be 0-5.
    const PadButtonState& GetState(int index) const { return m_states[index]; }
    PadButtonState& GetState(int index) { return m_states[index]; }

    const PadParameters& GetParameters() const { return m_parameters; }
    void SetParameters(const PadParameters& parameters) { m_parameters = parameters; }

private:
    PadButtonState m_states[kStateCount];
    PadParameters m_parameters;
};

// The game's one pad manager, built on first use.
CPadManager& GetPadManager();
