#pragma once

#include "app/task/StepSequence.h"

#include <cstdint>

class CBinderFile;
class CTitleSequence;

// The game's first task: waits five frames, loads what stays resident for
// the whole run (the parameter tables of one binder, the common message
// files, the test cast, the effect manager), makes the game data and starts
// the title sequence. The title runs for the rest of the game, so in the
// running game the boot waits in kStepWaitTitle for ever; only a title that
// ends leads on to the teardown steps.
class CBootSequence : public CStepSequence<CBootSequence>
{
public:
    static constexpr int32_t kResidentParamKeyCount = 80;
    // The parameter-table keys attached at boot, in load order. Keys 33,
    // 57 to 65, 72 and 81 are never attached here.
    static const int32_t ResidentParamKeys[kResidentParamKeyCount];

    struct MessageSlotFile
    {
        int32_t slot;
        const char* path;
    };
    static constexpr int32_t kResidentMessageCount = 8;
    // The message slots loaded with the resident data.
    static const MessageSlotFile ResidentMessages[kResidentMessageCount];
    // Held from OnAdd to OnRemove.
    static constexpr MessageSlotFile kMenuTitleMessages = {0, "game:/msg/MenuTitle.fmg"};
    static constexpr const char* kResidentBinderPath = "game:/Param/ResidentParam.bnd";
    static constexpr const char* kTestCastPath = "game:/Param/Cast/Test001.param";
    static constexpr int32_t kTestCastSlot = 10;

    static constexpr int32_t kStepWait = 0;
    static constexpr int32_t kStepLoadResident = 1;
    static constexpr int32_t kStepStartTitle = 2;
    static constexpr int32_t kStepWaitTitle = 3;
    static constexpr int32_t kStepEndTitle = 4;
    static constexpr int32_t kStepUnloadResident = 5;

    CBootSequence();
    // Deletes the title sequence and the resident binder. A boot deleted
    // before its teardown steps ran (the game's own teardown) also drops the
    // game data and the resident data first, so no table is left pointing
    // into the freed binder and no global into a freed game data.
    ~CBootSequence() override;

    void OnAdd() override;
    void OnRemove() override;

    // Null before kStepStartTitle and after kStepEndTitle.
    CTitleSequence* GetTitleSequence() const { return m_titleSequence; }
    // Null until kStepLoadResident made it.
    const CBinderFile* GetResidentBinder() const { return m_residentBinder; }

private:
    void StepWait(float dt);
    void StepLoadResident(float dt);
    void StepStartTitle(float dt);
    void StepWaitTitle(float dt);
    void StepEndTitle(float dt);
    void StepUnloadResident(float dt);

    void LoadResident();
    void UnloadResident();
    void EndGameState();

    static const StepFn kSteps[6];

    CTitleSequence* m_titleSequence = nullptr;
    CBinderFile* m_residentBinder = nullptr;
    int32_t m_wait = 5;
    // Set from the step that loads the resident data (makes the game state)
    // to the step that unloads it (ends it).
    bool m_residentLoaded = false;
    bool m_gameStateMade = false;
};
