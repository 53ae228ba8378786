#pragma once

#include <cstdint>

class CNetMember;

// Where a character is placed: what the factories take from the map part
// (or map point) that places it.
struct CCharacterPlacement
{
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};  // radians; y is the heading
    float scale[3] = {1.0f, 1.0f, 1.0f};
    uint32_t layerMask = 0;  // 0: every layer
    int8_t drawSetting = 1;
    // The map part's type and type-data words (type -1: not a map part).
    int32_t partType = -1;
    int32_t typeData[3] = {0, 0, 0};
};

// The one record a character is created from. Zero-filled: a field that the
// factory does not name reads 0 (null for the pointers).
struct CCharacterSpawnParams
{
    int32_t characterId = 0;
    int32_t rowId = 0;
    int32_t typeData1 = 0;
    int32_t typeData2 = 0;
    const CCharacterPlacement* placePart = nullptr;
    // When set, the character enters here instead (position and rotation).
    const CCharacterPlacement* entryPoint = nullptr;
    int32_t emotionId = 0;
    const CNetMember* member = nullptr;
    int32_t partyEntryByte = 0;
    int32_t jobId = 0;
    int32_t partyEntryValue = 0;
    uint8_t partyEntryFlag = 0;
    int32_t spawnEffectFlag = 0;
    float heightOffset = 0.0f;
    int32_t racerIndex = 0;
    int32_t startStateIndex = 0;
    int32_t delayedSpawnMode = 0;
    float delayedSpawnTime = 0.0f;
};
