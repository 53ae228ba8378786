/*
 * Plays camera motions as an overlay and turns them into eye and direction offsets, weighted by a
 * timed fade and the camera's distance from an anchor. Bind supplies the controller; Play, Hold
 * and Stop then set the row, state and flags, and Update advances the motion, steps the fade state
 * and refreshes the offsets. Hold lasts one frame, so it has to be repeated before each Update for
 * as long as the motion should run. The bank keeps the binder's file and its motion set together
 * until it is unloaded.
 */
#include "world/RambleCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/PackReader.h"
#include "graphics/MotionController.h"
#include "graphics/MotionSet.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/ParamManager.h"
#include "world/CameraManager.h"
#include "world/CameraMath.h"
#include "world/GameCamera.h"

namespace {

constexpr float kSmallestNormal = 1.17549435e-38f;

// Row fields.
constexpr uint32_t kRowMotionId = 0;
constexpr uint32_t kRowFadeIn = 4;
constexpr uint32_t kRowFadeOut = 8;
constexpr uint32_t kRowWeight = 12;
constexpr uint32_t kRowFar = 16;
constexpr uint32_t kRowNear = 20;
constexpr uint32_t kRowByDistance = 24;
constexpr uint32_t kRowWithDirection = 25;

CRambleCameraBank* g_rambleCameraBank = nullptr;

}  // namespace

void CRambleCamera::Bind(CMotionSet* set)
{
    if (set == nullptr)
        return;
    // The old controller goes first, so binding again does not leak it. A null set returned above
    // and leaves the current controller in place.
    Release();
    m_controller = NewInHeap<CMotionController>(kHeapGameResource);
    if (m_controller != nullptr)
        m_controller->Bind(set, -1, false);
    m_flags &= static_cast<uint8_t>(~kFlagPlaying);
}

void CRambleCamera::Release()
{
    if (m_controller != nullptr)
        m_controller->Unbind();
    DeleteInHeap(m_controller);
    m_controller = nullptr;
}

bool CRambleCamera::SelectRow(int32_t rowId)
{
    // Repeating the same row, as Hold does each frame, costs no table lookup.
    if (m_row && m_rowId == rowId)
        return true;
    CParamManager* params = GetParamManager();
    const CParamRowView row = (params != nullptr && rowId >= 0)
                                  ? params->GetRowView(kRambleCameraParamTable, static_cast<uint32_t>(rowId))
                                  : CParamRowView{};
    if (!row) {
        // No row is held afterwards: the update then does nothing.
        m_row = {};
        m_rowId = -1;
        return false;
    }
    m_row = row;
    m_rowId = rowId;
    return true;
}

int32_t CRambleCamera::Play(int32_t rowId, bool once)
{
    // The row is looked up before any flag or state changes, so an absent row cannot start a fade.
    if (m_controller == nullptr || !SelectRow(rowId))
        return 0;
    m_flags |= kFlagPlaying;
    m_state = kFadingIn;
    m_flags = static_cast<uint8_t>(once ? (m_flags | kFlagOnce) : (m_flags & ~kFlagOnce));
    return m_controller->Play(m_row.Read<int32_t>(kRowMotionId), !once, 0.0f, 0.0f, 1.0f) ? 1 : 0;
}

int32_t CRambleCamera::Hold(int32_t rowId)
{
    if (m_controller == nullptr)
        return 0;
    // Only the request is noted here; Update compares it with the previous frame and makes the
    // Play or Stop call.
    m_flags |= kFlagHoldRequest | kFlagPlaying;
    return SelectRow(rowId) ? 1 : 0;
}

int32_t CRambleCamera::Stop()
{
    if (m_state == kIdle)
        return 0;
    m_state = kFadingOut;
    return 1;
}

float CRambleCamera::GetWeight() const
{
    float a = m_fade;
    if (m_row.U8(kRowByDistance) != 0) {
        const float farDistance = m_row.Read<float>(kRowFar);
        const float nearDistance = m_row.Read<float>(kRowNear);
        // A far distance of about zero silences the overlay at every distance.
        if (std::fabs(farDistance) <= 0.0001f)
            return 0.0f;
        float x = 0;
        const CGameCamera* active = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
        if (active != nullptr)
            x = active->eye.x;
        // Whole units only, as the distance fade has always stepped.
        const float d = std::fabs(std::trunc(x - m_anchorX));
        const float range = std::fabs(farDistance - nearDistance);
        // Falls in a line from 1 at the near distance to 0 one range further on: near 10, far 20
        // and a camera 15 away give 1 - 5 / 10 = 0.5. When near equals far there is no slope to
        // divide by, so the weight switches from 1 to 0 just past near.
        float w = range > 0.0f ? 1.0f - (d - nearDistance) / range : (d <= nearDistance ? 1.0f : 0.0f);
        // Written as a negation so that a NaN also becomes 0.
        if (!(w >= 0.0f))
            w = 0.0f;
        a = m_fade * std::min(w, 1.0f);
    }
    // The row's multiplier comes after the clamp, so it may lift the result above 1.
    return std::clamp(a, 0.0f, 1.0f) * m_row.Read<float>(kRowWeight);
}

Vector4 CRambleCamera::GetDirectionOffset() const
{
    return m_row.U8(kRowWithDirection) != 0 ? m_directionOffset : Vector4{};
}

float CRambleCamera::GetRoll() const { return m_row.U8(kRowWithDirection) != 0 ? m_roll : 0.0f; }

void CRambleCamera::Update(float seconds)
{
    if (!m_row || m_controller == nullptr)
        return;
    // Edge detection for Hold: the first frame with a request starts the looping motion, later
    // requests let it run on, and the first frame without one starts the fade-out.
    const bool requested = (m_flags & kFlagHoldRequest) != 0;
    const bool seen = (m_flags & kFlagHoldSeen) != 0;
    if (requested && !seen)
        Play(m_rowId, false);
    else if (!requested && seen)
        Stop();
    // This frame's request becomes the next frame's seen flag, and the request itself is cleared
    // so that Hold must be called again.
    m_flags = static_cast<uint8_t>((m_flags & ~(kFlagHoldSeen | kFlagHoldRequest)) | (requested ? kFlagHoldSeen : 0));

    m_controller->Update(seconds);
    m_controller->Apply();
    Vector4 eyeOffset;
    m_eyeOffset =
        m_controller->GetCameraEye(&eyeOffset) ? Vector4{eyeOffset.x, eyeOffset.y, eyeOffset.z, 0} : Vector4{};
    m_roll = 0;

    switch (m_state) {
    case kIdle:
        m_eyeOffset = m_directionOffset = {};
        m_roll = 0;
        m_flags &= static_cast<uint8_t>(~kFlagPlaying);
        m_fade = m_fadeRate = 0;
        break;
    case kFadingIn: {
        const float fadeIn = m_row.Read<float>(kRowFadeIn);
        // A fade time of zero would divide by zero below, so the fade jumps to its end at once.
        if (std::fabs(fadeIn) <= kSmallestNormal)
            m_fade = 1;
        else
            m_fadeRate = 1.0f / fadeIn;
        // The fade is advanced after this switch, so reaching 1 is noticed on the next update.
        // With a fade-in of 0.5 seconds the rate is 2, and a step of 0.1 seconds adds 0.2.
        if (m_fade >= 1.0f) {
            m_state = kFull;
            m_fade = 1;
            m_fadeRate = 0;
        }
        break;
    }
    case kFull:
        m_fade = 1;
        m_fadeRate = 0;
        break;
    case kFadingOut: {
        const float fadeOut = m_row.Read<float>(kRowFadeOut);
        if (std::fabs(fadeOut) <= kSmallestNormal)
            m_fade = 0;
        else
            m_fadeRate = -1.0f / fadeOut;
        // The fade-out ends here; the block below is skipped from then on because the state is
        // idle.
        if (m_fade <= 0.0f) {
            m_state = kIdle;
            m_fade = m_fadeRate = 0;
        }
        break;
    }
    }

    if (m_state != kIdle) {
        const float w = GetWeight();
        m_eyeOffset = cam::Scale(m_eyeOffset, w);
        Vector4 v;
        // A target wins over a direction when the motion has both. It is turned into a unit vector
        // from the already weighted eye offset.
        if (m_controller->GetCameraTarget(&v)) {
            const Vector4 toTarget = cam::Sub(v, m_eyeOffset);
            // A target on the eye gives no direction.
            m_directionOffset = cam::Length(toTarget) > 0.0f ? cam::Normalise(toTarget) : Vector4{};
        } else if (m_controller->GetCameraDirection(&v)) {
            m_directionOffset = cam::Scale(v, w);
        } else {
            m_directionOffset = {};
        }
        m_roll *= w;
        m_flags |= kFlagPlaying;
        // Added after the weight was taken, so this frame used the old level. The sum may pass 0
        // or 1 for a frame; GetWeight clamps it.
        m_fade += m_fadeRate * seconds;
    }
    // A motion played once ends without a fade-out; the idle case clears its offsets on the next
    // update.
    if ((m_flags & kFlagOnce) != 0 && m_controller->IsFinished())
        m_state = kIdle;
}

void CRambleCameraBank::Load()
{
    // Set before anything can fail, so IsLoaded tells that a load was tried, not that motions
    // exist; GetMotionSet answers that.
    m_loaded = 1;
    if (g_fileDataManager == nullptr)
        return;
    m_file = g_fileDataManager->Acquire(kPath, GetHeap(kHeapGameResource), false);
    if (m_file == nullptr || m_file->GetData() == nullptr)
        return;
    CPackReader reader;
    if (!reader.Attach(m_file->GetData(), static_cast<uint32_t>(m_file->GetSize())))
        return;
    m_motions.LoadFromBinder(reader, GetHeap(kHeapGameResource), false);
}

void CRambleCameraBank::Unload()
{
    m_loaded = 0;
    // The motions are cleared before the file they were loaded from is released.
    m_motions.Clear();
    if (m_file != nullptr && g_fileDataManager != nullptr)
        g_fileDataManager->Release(m_file);
    m_file = nullptr;
}

void CreateRambleCameraBank()
{
    // Creating the bank reads no file; Load has to be called on it afterwards.
    if (g_rambleCameraBank == nullptr)
        g_rambleCameraBank = NewInHeap<CRambleCameraBank>(kHeapGameResource);
}

void DestroyRambleCameraBank()
{
    // The destructor unloads the bank and can hand its file back only while the file data manager
    // still exists, so the bank has to go first.
    DeleteInHeap(g_rambleCameraBank);
    g_rambleCameraBank = nullptr;
}

CRambleCameraBank* GetRambleCameraBank() { return g_rambleCameraBank; }
