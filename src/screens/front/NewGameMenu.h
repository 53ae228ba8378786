#pragma once

#include "app/task/StepSequence.h"
#include "foundation/memory/FixedVector.h"
#include "menu/InfoWindow.h"
#include "menu/MenuCursors.h"

#include <cstdint>

class CChrAnimBinder;
class CChrModelBinder;
class CFileDataResource;
class COskInput;

// The new-game screen (UI flag 36): a start mode, then the player's own cat
// (name, coat, voice) and the village's name, written into the game data.
// UI value 31 tells the title screen the outcome: 1 a game is ready, 0 the
// player backed out.
class CNewGameMenu : public CStepSequence<CNewGameMenu>
{
public:
    enum StepIndex : int8_t {
        kStepOpen,
        kStepStartMode,
        kStepCat,
        kStepVillage,
        kStepNameKeyboard,
        kStepVillageKeyboard,
        kStepQuestion,
        kStepNotice,
        kStepCarryOver,
        kStepLeave
    };
    enum class Question : int8_t { ConfirmCat, ConfirmVillage, BackToStartModes, BackToCat, PresetStart };
    enum StartMode : int32_t { kModeCarryOver, kModeNew, kModePreset };
    static constexpr uint32_t kSquare = 0x80;
    static constexpr int32_t kCarryOverSaveKind = 5;
    static constexpr int32_t kVoiceVolume = 127;
    enum CatTab : int32_t { kTabName, kTabCoat, kTabVoice, kTabOk };
    static constexpr int32_t kCoatTable = 12;
    static constexpr int32_t kCoatRows = 34;
    static constexpr int32_t kCoatSlot = 111;
    static constexpr int32_t kNameBytes = 17;
    static constexpr int32_t kNameLength = 8;
    static constexpr int32_t kVoiceTypes[8] = {0, 3, 2, 1, 6, 7, 4, 5};

    struct Option
    {
        int32_t id = -1;
        const char* text = nullptr;
    };

    CNewGameMenu();
    ~CNewGameMenu() override;

    void OnRemove() override;

    const char* GetCatName() const { return m_catName; }
    const char* GetVillageName() const { return m_villageName; }
    uint32_t CoatCount() const { return m_coats.Count(); }
    // The coat row id of the coat tab's value; −1 without coats.
    int32_t CurrentCoatId() const;
    int32_t CurrentVoiceType() const;
    bool IsWindowOpen() const { return m_window.IsOpen(); }
    int32_t GetVoiceSample() const { return m_voiceSample; }
    // The preview's loads: true once each has arrived (a load that could not
    // start counts as arrived without its data).
    bool AreLoadsDone() const;
    const CChrModelBinder* GetModelBinder() const { return m_model; }
    const CChrAnimBinder* GetAnimBinder() const { return m_anim; }
    int32_t GetModelView() const { return m_modelView; }

private:
    void StepOpen(float dt);
    void StepStartMode(float dt);
    void StepCat(float dt);
    void StepVillage(float dt);
    void StepNameKeyboard(float dt);
    void StepVillageKeyboard(float dt);
    void StepQuestion(float dt);
    void StepNotice(float dt);
    void StepCarryOver(float dt);
    void StepLeave(float dt);
    void DrawNothing() {}

    void BuildLists();
    void DrawStartModePage();
    void DrawCatPage();
    void DrawVillagePage();
    void Ask(Question question, int32_t messageId);
    void Tell(int32_t messageId, int8_t backTo);
    bool OpenKeyboard(int32_t titleMessage, const char* initial);
    void ReadKeyboard(char* name);
    void WriteGameData();
    // The current coat on the preview, fitted into "Kemi".
    void ApplyCoat();
    void RequestLoads();
    void ReleaseLoads();
    // Frees the carry-over buffer and ends the save-data manager it started.
    void EndCarryOver();
    void CarryOverEnded();

    static const StepFn kSteps[10];
    static const DrawFn kDraws[1];

    CTabCursor m_startCursor;
    CTabCursor m_editCursor;
    CTabCursor m_villageCursor;
    char m_catName[kNameBytes] = {};
    char m_villageName[kNameBytes] = {};
    CInlineFixedVector<Option, 64> m_coats;
    CInlineFixedVector<Option, 64> m_voices;
    CInfoWindow m_window;
    COskInput* m_keyboard = nullptr;
    Question m_question = Question::ConfirmCat;
    int8_t m_noticeBackTo = kStepCat;
    int32_t m_voiceSample = -1;
    uint8_t* m_systemImage = nullptr;
    bool m_carryOverRunning = false;
    bool m_loadsRequested = false;
    int32_t m_modelView = -1;
    CChrModelBinder* m_model = nullptr;
    CChrAnimBinder* m_anim = nullptr;
    CFileDataResource* m_animFile = nullptr;
    CFileDataResource* m_bannedFile = nullptr;
};

CSequence* MakeNewGameMenu();
