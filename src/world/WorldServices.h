#pragma once

#include <cstdint>

// What the world asks of the game above it (the village rules, the pig race),
// installed by the game at start-up. Without an installation: no hold, not
// phase 1, dusk fraction 0, no local racer, no stage.
struct WorldServices
{
    // Non-zero while the game is held: cameras do not move.
    uint32_t (*holdMask)() = nullptr;
    bool (*isPhase1)() = nullptr;
    float (*duskFraction)() = nullptr;
    // The local racer's position; false when there is none.
    bool (*localRacerPosition)(float* xyz) = nullptr;
    // The stage camera's horizontal view range; false when there is no stage.
    // Without an installation the stage's camera control answers.
    bool (*stageVisibleRange)(float* xMin, float* xMax) = nullptr;
    // The range of positional sound effects for the current scene kind, or
    // (useDefault) the scene-kind record's default range.
    float (*sceneSeRange)(bool useDefault) = nullptr;
};

void SetWorldServices(const WorldServices& services);
const WorldServices& GetWorldServices();

uint32_t WorldHoldMask();
bool WorldIsPhase1();
float WorldDuskFraction();
bool WorldStageVisibleRange(float* xMin, float* xMax);
// 1000 without an installation.
float WorldSceneSeRange(bool useDefault);
