/*
 * Plays a track's sound by one of two routes, chosen by whether OnInit found event slots on a
 * character parent. With slots, starting, keeping and stopping all go through them; without, the
 * actor starts a positioned sound itself and holds its handle. OnInit must run before the tracks,
 * since it copies the parent's ids, slots and absence.
 */
#include "world/SceneSoundActor.h"

#include "resource/CharacterRow.h"
#include "save/PlayerProfile.h"
#include "sound/SePlayer.h"
#include "village/rules/VoiceSe.h"
#include "world/EventFxSlots.h"
#include "world/SceneCast.h"
#include "world/SceneCharacterActor.h"
#include "world/WorldServices.h"

CSceneSoundActor::~CSceneSoundActor() { StopSe(m_sound, 0); }

void CSceneSoundActor::OnInit()
{
    if (const auto* character = dynamic_cast<const CSceneCharacterActor*>(m_parent)) {
        m_parentSlots = character->GetFxSlots();
        m_parentCharacterId = character->GetCharacterId();
        m_parentPlayerSlot = character->GetPlayerSlot();
    }
    // Read once: a parent that becomes absent or returns later does not change this actor.
    m_absent = m_parent != nullptr && m_parent->IsAbsent() ? 1 : 0;
}

int32_t CSceneSoundActor::SlotOf(MqbTrack track) const
{
    return SceneTrackData(m_reader, track).U8(4) != 0 ? -1 : m_slotValue;
}

void CSceneSoundActor::OnTrackBegin(MqbTrack track, const MqbSample& sample)
{
    if (m_absent != 0)
        return;
    const CParamRowView block = SceneTrackData(m_reader, track);
    int32_t id = block.Read<int32_t>(0, -1);
    const bool oneShot = block.U8(4) != 0;
    const int32_t voiceKind = block.U8(5);
    // A voice kind replaces the block's id, but only under a character; elsewhere the id is used
    // as read.
    if (voiceKind != 0 && m_parentCharacterId >= 0) {
        int32_t voiceType = -1;
        // A player's voice type comes from the profile, another character's from its row. If
        // neither is found, the type stays -1.
        if (m_parentPlayerSlot >= 0) {
            if (const CPlayerProfile* player = ScenePlayer(m_parentPlayerSlot))
                voiceType = player->GetVoiceType();
        } else if (const CCharacterRow row(static_cast<uint32_t>(m_parentCharacterId)); row.IsValid()) {
            voiceType = row.GetByte24();
        }
        id = VoiceSeId(voiceType, voiceKind);
    }
    if (m_parentSlots != nullptr) {
        m_parentSlots->PlaySound({oneShot ? -1 : m_slotValue, id}, true);
        return;
    }
    const Matrix44* parent = m_parent != nullptr ? m_parent->GetMatrix() : nullptr;
    const Matrix44 place = parent != nullptr ? *parent : PlaceSample(sample);
    const Vector4 position{place(3, 0), place(3, 1), place(3, 2), 1.0f};
    const float range = WorldSceneSeRange(true);
    if (oneShot) {
        // The handle is not kept, so neither the track's end nor the destructor cuts a one-shot
        // off.
        PlaySe3d(id, kVolume, position, range);
        return;
    }
    // Stops the sound still held, since its handle is overwritten next and could no longer be
    // stopped.
    StopSe(m_sound, 0);
    m_sound = PlaySe3d(id, kVolume, position, range);
}

void CSceneSoundActor::OnTrackUpdate(MqbTrack track, const MqbSample&, float, float)
{
    // Renewed on each update while the track runs, with the same slot value OnTrackBegin used.
    if (m_parentSlots != nullptr && m_absent == 0)
        m_parentSlots->KeepSound(SlotOf(track));
}

void CSceneSoundActor::OnTrackEnd(MqbTrack track)
{
    if (m_parentSlots != nullptr)
        m_parentSlots->StopSound(SlotOf(track));
    StopSe(m_sound, 0);
    // Forgets the handle so that a later stop cannot act on the ended sound.
    m_sound = kNoSound;
}
