/*
 * Answers the quest AI's questions about the view, the stage's outcome and the collection spots by
 * passing them on to the current stage, its camera control and the spot manager. The one adapter
 * object keeps no state: stage and manager are looked up anew in each query, and a missing one
 * gives a neutral answer such as false, zero, null or the unchanged input. Installing hands the AI
 * a pointer to that object, and removing puts null in its place.
 */
#include "app/QuestAiField.h"

#include "ai/AiCharacters.h"
#include "world/CollectSpotManager.h"
#include "world/GameCameraControl.h"
#include "world/Stage.h"

namespace {

// Added to both ends of the visible range by GetOverrun and by range test 1. Sharing it keeps the
// two in step: the overrun is zero where test 1 passes.
constexpr float kWidening = 6.0f;

// The collection spots are the spot manager's, in its element order; the
// stage camera writes their view flags and stage coordinate each frame.
class CQuestAiField final : public IAiQuestField
{
public:
    bool IsInView(int32_t test, float x) const override
    {
        const CStage* stage = CStage::Get();
        return stage != nullptr && QuestRangeTest(stage->GetCameraControl(), test, x);
    }
    // Signed distance in x beyond the widened range, negative on the left. With 10 to 50 visible
    // the limits are 4 and 56, so x = 1 gives -3 and x = 60 gives 4. Without a stage it is 0, the
    // same as being inside.
    float GetOverrun(const float point[3]) const override
    {
        float left = 0.0f, right = 0.0f;
        if (!Range(&left, &right))
            return 0.0f;
        if (point[0] < left - kWidening)
            return point[0] - (left - kWidening);
        if (point[0] > right + kWidening)
            return point[0] - (right + kWidening);
        return 0.0f;
    }
    float GetFocusX() const override
    {
        const CStage* stage = CStage::Get();
        return stage != nullptr ? stage->GetCameraControl().GetVisibleCenter() : 0.0f;
    }
    // Focus and anchor are the same point here, the centre of the visible range.
    float GetAnchorX() const override { return GetFocusX(); }
    bool IsStageCleared() const override { return CStage::Get() != nullptr && CStage::Get()->IsCleared(); }
    bool IsStageLost() const override { return CStage::Get() != nullptr && CStage::Get()->IsLost(); }
    // The camera position the control keeps for the 12-unit window inside
    // the scroll window.
    bool GetKeptPoint(float out[3]) const override
    {
        // On false, out is left unwritten, so the caller must check the result before reading it.
        const CStage* stage = CStage::Get();
        if (stage == nullptr)
            return false;
        const Vector4& kept = stage->GetCameraControl().GetWindowCamera();
        out[0] = kept.x;
        out[1] = kept.y;
        out[2] = kept.z;
        return true;
    }
    float ClampToView(float x) const override
    {
        const CStage* stage = CStage::Get();
        return stage != nullptr ? QuestClampToView(stage->GetCameraControl(), x) : x;
    }

    uint32_t GetSpotCount() const override
    {
        return g_collectSpotManager != nullptr ? uint32_t(g_collectSpotManager->GetCount()) : 0;
    }
    // Takes a position in the manager's element order, whereas ResolveSpot takes a handle; the two
    // numbers are not interchangeable.
    CCollectSpot* GetSpot(uint32_t index) const override
    {
        return g_collectSpotManager != nullptr ? g_collectSpotManager->GetSpotAt(int32_t(index)) : nullptr;
    }
    int32_t GetSpotHandle(const CCollectSpot* spot) const override
    {
        return spot != nullptr ? int32_t(spot->GetHandle()) : -1;
    }
    bool IsSpotGatherable(const CCollectSpot* spot) const override { return spot != nullptr && spot->IsGatherable(); }
    int32_t GetSpotViewFlags(const CCollectSpot* spot) const override
    {
        return spot != nullptr ? int32_t(spot->viewFlags) : 0;
    }
    int32_t GetSpotKind(const CCollectSpot* spot) const override
    {
        return spot != nullptr ? spot->GetParameterId() : -1;
    }
    float GetSpotStageX(const CCollectSpot* spot) const override { return spot != nullptr ? spot->projCenter : 0.0f; }
    // Looks the spot up by handle on each call, so a handle that resolves to nothing yields false
    // and leaves out untouched.
    bool GetSpotPosition(int32_t handle, float out[3]) const override
    {
        const CCollectSpot* spot = ResolveSpot(handle);
        if (spot == nullptr)
            return false;
        out[0] = spot->position.x;
        out[1] = spot->position.y;
        out[2] = spot->position.z;
        return true;
    }
    CCollectSpot* ResolveSpot(int32_t handle) const override
    {
        return g_collectSpotManager != nullptr ? g_collectSpotManager->GetSpot(handle) : nullptr;
    }
    // Used up: the spot's map object asked for its gather marker, marker
    // state 2, which the second mark then shows.
    bool IsSpotUsedUp(const CCollectSpot* spot) const override { return spot != nullptr && spot->IsMarkerShown(); }
    void SetSpotSecondMark(CCollectSpot* spot) override
    {
        if (spot != nullptr)
            spot->TriggerMarker();
    }
    // The behaviour's own test: a spot that may be gathered at once.
    bool CanSpotBeUsed(const CCollectSpot* spot) const override { return spot != nullptr && spot->HasRemaining(); }
    // 1: the spot has a found motion to show; 2: it was shown.
    int32_t GetSpotStateFlags(const CCollectSpot* spot) const override
    {
        return spot != nullptr ? int32_t(spot->GetFlags()) : 0;
    }
    void RevealSpot(CCollectSpot* spot) override
    {
        if (spot != nullptr)
            spot->PlayFoundMotion();
    }

private:
    static bool Range(float* left, float* right)
    {
        const CStage* stage = CStage::Get();
        if (stage == nullptr)
            return false;
        stage->GetCameraControl().GetVisibleRange(left, right);
        return true;
    }
};

// Has static storage, so the pointer given to the AI stays valid while the program runs.
CQuestAiField g_field;

}  // namespace

// Test 1 includes its edges: with -20 to 20 visible, 26 passes and 26.5 does not. An unknown test
// number is false.
bool QuestRangeTest(const CGameCameraControl& control, int32_t test, float x)
{
    // Only x comes from the caller; y and z are zero, so tests 0 and 2 judge a point on the x
    // axis.
    const Vector4 point{x, 0.0f, 0.0f, 1.0f};
    switch (test) {
    case 0:
        return control.IsInViewWithMargins(point);
    case 1: {
        float left = 0.0f, right = 0.0f;
        control.GetVisibleRange(&left, &right);
        return x >= left - kWidening && x <= right + kWidening;
    }
    case 2:
        return control.IsInView(point);
    default:
        return false;
    }
}

float QuestClampToView(const CGameCameraControl& control, float x)
{
    // The camera control clamps a whole vector in place, so x is wrapped in one and read back.
    Vector4 point{x, 0.0f, 0.0f, 1.0f};
    control.ClampToView(&point);
    return point.x;
}

void InstallQuestAiField() { SetAiQuestField(&g_field); }
void RemoveQuestAiField() { SetAiQuestField(nullptr); }
