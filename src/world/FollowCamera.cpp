/*
 * Keeps the eye at a fixed offset from the racer; Reset also sets the direction, which Update
 * leaves alone.
 */
#include "world/FollowCamera.h"

#include "resource/ParamManager.h"
#include "world/CameraMath.h"
#include "world/QuestFieldCamera.h"
#include "world/WorldServices.h"

namespace {

constexpr int32_t kPigRaceCommonTable = 57;

bool RacerPosition(Vector4* position)
{
    const WorldServices& services = GetWorldServices();
    float xyz[3];
    if (services.localRacerPosition == nullptr || !services.localRacerPosition(xyz))
        return false;
    *position = {xyz[0], xyz[1], xyz[2], 0};
    return true;
}

}  // namespace

CFollowCamera::CFollowCamera()
{
    if (CParamManager* params = GetParamManager()) {
        const CParamRowView row = params->GetRowViewByIndex(kPigRaceCommonTable, 0);
        // The field's own default is passed as the fallback value.
        m_pitch = row.Read<float>(4, m_pitch);
    }
}

void CFollowCamera::Reset()
{
    Vector4 racer;
    if (!RacerPosition(&racer))
        return;
    eye = cam::Add(racer, m_offset);
    LookAt(racer);
    // Must follow LookAt, which sets the whole direction and would undo the pitch.
    SetPitch(m_pitch);
    Update(0);
}

void CFollowCamera::Update(float)
{
    Vector4 racer;
    // Without a racer the eye stays where it was.
    if (RacerPosition(&racer))
        eye = cam::Add(racer, m_offset);
}

void CFollowCamera::SetPitch(float degrees) { PitchCameraFromDegrees(this, degrees); }
