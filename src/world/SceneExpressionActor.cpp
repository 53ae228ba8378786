/*
 * Applies a track's expression to the parent character's model once, at the track's start.
 */
#include "world/SceneExpressionActor.h"

#include "graphics/CharacterModel.h"
#include "world/SceneCast.h"
#include "world/SceneCharacterActor.h"

void CSceneExpressionActor::OnTrackBegin(MqbTrack track, const MqbSample&)
{
    const auto* character = dynamic_cast<const CSceneCharacterActor*>(m_parent);
    CCharacterModel* model = character != nullptr ? character->GetModel() : nullptr;
    const CParamRowView block = SceneTrackData(m_reader, track);
    // Without a character parent, a model or a full id, the track does nothing.
    if (model == nullptr || block.size < 4)
        return;
    model->SetExpressionNow(block.Read<int32_t>(0, 0), block.U8(4));
}
