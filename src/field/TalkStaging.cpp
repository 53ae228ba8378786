/*
 * Carries out a page's staging wishes as requests to the talk world: emotion, turning, talk
 * actions and camera. Nothing is cached, so each call looks up the world, roster and tables it
 * needs afresh. A partner's current mood gates the turning: GetTalkEmotionId yields an emotion id,
 * and the flags of that Emotion row allow or refuse the request. A missing manager, row, cat or
 * character leads to false, -1 or no request, so callers need no checks of their own.
 */
#include "field/TalkStaging.h"

#include "field/TalkManager.h"
#include "field/TalkWorld.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CultureRow.h"
#include "resource/ParamManager.h"
#include "village/rules/MapTables.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
// In radians like the result of HorizontalAngleTo: 15 degrees is about 0.262.
constexpr float kTurnThreshold = 15.0f * kPi / 180.0f;
constexpr uint32_t kStatusCloseCamera = 0x2000;

// The sign is tested before the cast, since -1 would otherwise become row 4294967295.
bool EmotionFlag(int32_t emotionId, uint32_t offset)
{
    CParamManager* params = GetParamManager();
    if (emotionId < 0 || params == nullptr)
        return false;
    const CParamRowView row = params->GetRowView(kEmotionTable, static_cast<uint32_t>(emotionId));
    return row.IsValid() && row.U8(offset) != 0;
}

const CCatRecord* RosterCat(int32_t id)
{
    const CCatRoster* roster = CurrentCatRoster();
    return roster != nullptr ? roster->FindByIdConst(id) : nullptr;
}

}  // namespace

bool EmotionFacesSpeaker(int32_t emotionId) { return EmotionFlag(emotionId, kEmotionFacesSpeakerOffset); }
bool EmotionTurnsBack(int32_t emotionId) { return EmotionFlag(emotionId, kEmotionTurnsBackOffset); }
bool EmotionKeptInTalk(int32_t emotionId) { return EmotionFlag(emotionId, kEmotionKeptInTalkOffset); }

bool EmotionExists(int32_t emotionId)
{
    CParamManager* params = GetParamManager();
    return emotionId >= 0 && params != nullptr &&
           params->GetRowView(kEmotionTable, static_cast<uint32_t>(emotionId)).IsValid();
}

// While a culture is armed or playing, its mood stands in for the cat's ordinary one, so the
// emotion flags follow what the cat is showing.
int32_t GetTalkEmotionId(int32_t partner)
{
    const CCatRecord* cat = RosterCat(partner);
    if (cat == nullptr)
        return -1;
    return cat->IsCultureArmed() || cat->IsCulturePlaying() ? cat->GetCultureMood() : cat->GetMood();
}

// An emotion of -1 means "leave as it is" here. Clearing goes through ClearPartnerEmotion, which
// hands -1 to the world itself.
void SetCharacterEmotion(int32_t emotionId, int32_t characterId)
{
    if (characterId == -1 || emotionId == -1)
        return;
    GetTalkWorld().SetEmotion(characterId, emotionId);
}

void ClearPartnerEmotion(int32_t partner)
{
    if (partner >= 0)
        GetTalkWorld().SetEmotion(partner, -1);
}

// Takes the dot product of the forward vector (sin, cos of the heading) and the normalised
// direction; height is ignored. With heading 0 and a target at dx 1, dz 0 the dot is 0 and the
// angle pi/2. Points above each other give 0, which avoids dividing by zero.
float HorizontalAngleTo(float heading, const float from[3], const float to[3])
{
    const float dx = to[0] - from[0];
    const float dz = to[2] - from[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length <= 0.0f)
        return 0.0f;
    const float dot = (std::sin(heading) * dx + std::cos(heading) * dz) / length;
    // Rounding can push the dot slightly past 1, where acos returns NaN, hence the clamp.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot)));
}

// Partner -1 has no mood and so stops at the first test. Exactly 15 degrees doesn't turn.
bool TurnPartnerToPlayer(int32_t partner)
{
    if (!EmotionFacesSpeaker(GetTalkEmotionId(partner)))
        return false;
    CTalkWorld& world = GetTalkWorld();
    CFieldCharacterView cat;
    CFieldCharacterView player;
    if (!world.FindCharacter(partner, &cat) || !world.IsFreeToTurn(partner) || !world.GetLocalPlayer(&player))
        return false;
    if (HorizontalAngleTo(cat.heading, cat.position, player.position) <= kTurnThreshold)
        return false;
    world.RequestFacePlayer(partner);
    return true;
}

// The view is filled only to learn that the character is present; its position isn't used.
void TurnPartnerBack(int32_t partner)
{
    CTalkWorld& world = GetTalkWorld();
    CFieldCharacterView cat;
    if (EmotionTurnsBack(GetTalkEmotionId(partner)) && world.FindCharacter(partner, &cat) &&
        world.IsFreeToTurn(partner))
        world.RequestTurnBack(partner);
}

bool StartTalkAction(int32_t actionId, int32_t partner) { return GetTalkWorld().StartTalkAction(actionId, partner); }

void StartTalkCamera(int32_t cameraMode, int32_t partner, bool close)
{
    if (g_talkManager == nullptr || g_talkManager->GetActiveWindowCount() > 1 || cameraMode < 0)
        return;
    CTalkWorld& world = GetTalkWorld();
    CFieldCharacterView cat;
    CFieldCharacterView player;
    if (!world.FindCharacter(partner, &cat) || !world.GetLocalPlayer(&player))
        return;
    // Mode 2 plays a motion and pushes no camera, so the windows leave it out when they pop one.
    if (cameraMode == 2) {
        world.PlayMapCameraTalkMotion();
        return;
    }
    const CCatRecord* record = RosterCat(partner);
    if (record == nullptr)
        return;
    // Close also for a cat whose status asks it, in the close-camera areas
    // and for a cat in transit (work target 999999).
    close = close || (cat.statusFlags & kStatusCloseCamera) != 0 || IsMapInList16(world.GetAreaId()) ||
            record->GetSpot() == CCatRecord::kFreeSpot;
    // The manager is told of a push only when the world reports that the camera started.
    if (world.StartTalkCamera(cameraMode, partner, close))
        g_talkManager->SetCameraPushed();
}

void ApplyCatFieldAction(CCatRecord& cat) { cat.ApplyFieldAction(); }

bool CultureKeepsTurn(const CCatRecord& cat)
{
    const CCultureRow culture(cat.GetCultureId());
    return culture.IsValid() && culture.GetEntry(cat.GetCultureStage()).GetValue8() >= 0;
}

// -1 without a culture row; the balloon window takes a negative value as "no motion to wait for".
int32_t CultureMotionOf(const CCatRecord& cat)
{
    const CCultureRow culture(cat.GetCultureId());
    return culture.IsValid() ? culture.GetEntry(cat.GetCultureStage()).GetValue6() : -1;
}
