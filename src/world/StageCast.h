#pragma once

#include <cstdint>

// What the stage's camera control sees of one quest-field character and
// where it writes its view of it. The character code fills these each
// frame; the view pointers point into the character's own record.
struct StageCharacter
{
    // The view fields in their record order.
    enum ViewField : int32_t {
        kProjCenter,
        kProjLeft,
        kProjRight,
        kProjDummy70,
        kProjDummy71,
        kViewDummy70,
        kViewDummy71,
        kWindowDummy70,
        kWindowDummy71,
        kViewFieldCount
    };

    uint32_t handle = 0;
    float position[3] = {};
    float leftEnd[3] = {};
    float rightEnd[3] = {};
    // Bit 0: dummy point 70 known, bit 1: 71.
    uint8_t dummyMask = 0;
    float dummy[2][3] = {};
    int32_t health = 0;
    uint16_t flags = 0;
    int32_t actionId = 0;
    // The action-script word whose bits 0x61B8E bar a member from widening
    // the camera's range.
    uint32_t actionStateBits = 0;
    float* view[kViewFieldCount] = {};
    int32_t* viewFlags = nullptr;
};

// The character code's side of the stage, installed by the game; without
// it the stage sees no characters and moves no party.
struct StageCastServices
{
    // Fills out with the party list's (party) or the other list's characters
    // in list order; answers how many (at most room).
    int32_t (*gather)(bool party, StageCharacter* out, int32_t room) = nullptr;
    // False when the handle no longer resolves.
    bool (*find)(uint32_t handle, StageCharacter* out) = nullptr;
    // Moves the party on to the stretch starting at the resume part.
    void (*enterSection)(int32_t resumePartId) = nullptr;
    // The quest gauge's value and the quest's defeat tallies.
    int32_t (*questGaugeValue)() = nullptr;
    int32_t (*defeatCount)(int32_t characterId) = nullptr;
    int32_t (*defeatKindCount)(int32_t kind) = nullptr;
    void (*setUiValue)(int32_t index, int32_t value) = nullptr;
};

void SetStageCastServices(const StageCastServices& services);
const StageCastServices& GetStageCastServices();
