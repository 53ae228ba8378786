/*
 * Peeks at one controller sample per frame and passes it to five states; the sixth is given null
 * instead and so stays as clear as it started.
 */
#include "foundation/util/PadManager.h"

CPadManager::CPadManager() { plat::PadSetSamplingMode(plat::PadSamplingMode::Analog); }

void CPadManager::Update()
{
    plat::PadSample sample;
    const plat::PadSample* seen = plat::PadPeekLatest(&sample) ? &sample : nullptr;
    for (int i = 0; i < kStateCount; ++i) {
        m_states[i].Update(i == kEmptyState ? nullptr : seen, m_parameters);
    }
}

CPadManager& GetPadManager()
{
    static CPadManager manager;
    return manager;
}
