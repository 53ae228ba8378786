#pragma once

#include "sfx/SfxParamBinder.h"
#include "sfx/SfxWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Gives the binder effect id as one sprite that lives until it is stopped
// and draws nothing: for tests of code that spawns and keeps effects.
inline void AddLastingEffect(CSfxParamBinder* binder, int32_t id)
{
    const std::vector<uint8_t> effect = sfx::WriteLastingEffect();
    ASSERT_TRUE(binder->AddImage(id, effect.data(), uint32_t(effect.size())));
}
