// The culture display and the saved moods of a cat record: what the cat's
// character shows of its culture (armed, then its motion playing) and of its
// cast row's mood.
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatCharacterLink.h"
#include "gamedata/cats/CatRecord.h"
#include "resource/CultureRow.h"
#include "resource/ParamFileBank.h"

namespace {

// ArmCulture and StartCultureMotion each leave just one of these two bits set, but the setters
// below change only their own bits and can combine them.
constexpr uint8_t kArmedBit = 1u << 0;
constexpr uint8_t kPlayingBit = 1u << 1;
constexpr uint8_t kBlockedBits = 0x1Cu;  // bits 2-4
constexpr int32_t kFacingCulture = 5;
constexpr int32_t kAiPausedMode = 1;

// Stands in whenever no link is installed, so g_link is never null and callers use the reference
// without a check.
CCatCharacterLink g_noLink;
CCatCharacterLink* g_link = &g_noLink;

bool InEndingDays()
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr && village->GetProgress().IsInEndingDays();
}

// Without game data or a current village this is false, and so is InEndingDays. Such a cat is not
// blocked by the ending, yet CanShowCulture still refuses it.
bool IsDayPhase()
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr && village->GetPhase() == 0;
}

}  // namespace

CCatCharacterLink& GetCatCharacterLink() { return *g_link; }

void SetCatCharacterLink(CCatCharacterLink* link) { g_link = link != nullptr ? link : &g_noLink; }

void CCatRecord::SetCultureArmed(bool on)
{
    m_cultureBits = on ? uint8_t(m_cultureBits | kArmedBit) : uint8_t(m_cultureBits & ~kArmedBit);
}

void CCatRecord::SetCulturePlaying(bool on)
{
    m_cultureBits = on ? uint8_t(m_cultureBits | kPlayingBit) : uint8_t(m_cultureBits & ~kPlayingBit);
}

// All three bits are switched together here, though any one of them is enough for
// IsCultureBlocked. Blocking an armed cat turns 0x01 into 0x1D, and unblocking gives 0x01 back, so
// the armed state survives a block.
void CCatRecord::SetCultureBlocked(bool on)
{
    m_cultureBits = on ? uint8_t(m_cultureBits | kBlockedBits) : uint8_t(m_cultureBits & ~kBlockedBits);
}

// In the ending days the stored bit is ignored, not erased.
bool CCatRecord::IsCultureArmed() const { return !InEndingDays() && (m_cultureBits & kArmedBit) != 0; }

bool CCatRecord::IsCulturePlaying() const { return (m_cultureBits & kPlayingBit) != 0; }

bool CCatRecord::IsCultureBlocked() const { return InEndingDays() || (m_cultureBits & kBlockedBits) != 0; }

// A waiting event talk also rules the culture out: GetCurrentTalkId is negative only when no slot
// holds one.
bool CCatRecord::CanShowCulture() const
{
    return GetCastFileSlot() >= 0 && GetCastRowId() >= 0 && GetCurrentTalkId() < 0 && IsDayPhase() &&
           !IsCultureBlocked();
}

CParamRowView CCatRecord::CastRow() const
{
    CParamFileBank* bank = GetParamFileBank();
    if (bank == nullptr || GetCastFileSlot() < 0 || GetCastRowId() < 0)
        return {};
    return bank->GetRowView(GetCastFileSlot(), static_cast<uint32_t>(GetCastRowId()));
}

// Falls back to the cast row's mood. The mood is set before ResetEmotion, because the reset
// restarts the display of whichever mood is current.
void CCatRecord::ShowCastMood() const
{
    CCatCharacterLink& link = GetCatCharacterLink();
    const CParamRowView row = CastRow();
    if (!row || !link.HasCharacter(GetId()))
        return;
    link.SetMood(GetId(), ResolveRowEmotion(row));
    link.ResetEmotion(GetId());
}

// Arms the culture for the cat's current stage and returns true only when the armed bit was set. A
// blocked cat is left untouched; past that check the old bits are gone, even when arming fails.
bool CCatRecord::ArmCulture()
{
    if (IsCultureBlocked())
        return false;
    m_cultureBits = 0;
    if (!CanShowCulture()) {
        ShowCastMood();
        return false;
    }
    const CCultureRow culture(GetCultureId());
    const CParamRowView cast = CastRow();
    if (!culture.IsValid() || !cast)
        return false;
    const CCultureEntry entry = culture.GetEntry(GetCultureStage());
    CCatCharacterLink& link = GetCatCharacterLink();
    const int32_t id = GetId();
    if (link.HasCharacter(id)) {
        m_cultureMood = static_cast<int16_t>(entry.GetRandomId());
        // A negative id from the entry selects the cast row's mood instead, while m_cultureMood
        // keeps the negative value.
        link.SetMood(id, m_cultureMood >= 0 ? m_cultureMood : ResolveRowEmotion(cast));
        link.ResetEmotion(id);
        if (GetCultureId() == kFacingCulture)
            link.TurnToSharedFacing(id);
        if (entry.GetByte10() == kAiPausedMode)
            link.SuspendAi(id);
        else
            link.ResumeAi(id);
    }
    // Runs even without a character on the field. The bits are still zero during this call and
    // become armed only after it.
    link.RestartBehaviour(id);
    m_cultureBits = kArmedBit;
    return true;
}

// Moves the state from armed to playing. Because the armed bit is used up, a second call returns
// false until ArmCulture has run again.
bool CCatRecord::StartCultureMotion()
{
    if (IsCultureBlocked() || !IsCultureArmed() || GetCultureId() == -1)
        return false;
    const CCultureRow culture(GetCultureId());
    if (!culture.IsValid())
        return false;
    const CCultureEntry entry = culture.GetEntry(GetCultureStage());
    CCatCharacterLink& link = GetCatCharacterLink();
    if (link.HasCharacter(GetId())) {
        link.SetEmotion(GetId(), entry.GetValue6());
        // Arming may have suspended the AI (mode 1), so the motion wakes it again. With mode 0
        // arming has already resumed it.
        if (entry.GetByte10() != 0)
            link.ResumeAi(GetId());
    }
    m_cultureBits = uint8_t((m_cultureBits & ~kArmedBit) | kPlayingBit);
    return true;
}

// Brings the character in line with the record's culture state. It returns true only when a
// playing culture was armed again; false also covers an armed cat whose AI mode was merely applied
// once more.
bool CCatRecord::ApplyFieldAction()
{
    if (IsCultureBlocked())
        return false;
    if (!CanShowCulture()) {
        m_cultureBits = 0;
        ShowCastMood();
        return false;
    }
    const CCultureRow culture(GetCultureId());
    CCatCharacterLink& link = GetCatCharacterLink();
    if (IsCultureArmed()) {
        if (culture.IsValid()) {
            if (culture.GetEntry(GetCultureStage()).GetByte10() == kAiPausedMode)
                link.SuspendAi(GetId());
            else
                link.ResumeAi(GetId());
        }
        return false;
    }
    // ArmCulture drops the playing bit, so StartCultureMotion is needed to play the motion again.
    // The loop emotion must follow it, since ArmCulture resets the emotion when a character
    // exists.
    if (IsCulturePlaying() && ArmCulture()) {
        if (culture.IsValid()) {
            const int32_t loop = culture.GetEntry(GetCultureStage()).GetValue8();
            if (loop >= 0)
                link.SetEmotion(GetId(), loop);
            return true;
        }
    }
    return false;
}

void CCatRecord::SaveMood()
{
    const CCatCharacterLink& link = GetCatCharacterLink();
    m_savedMood = link.GetMoodId(GetId());
    m_savedEmotion = link.GetEmotionId(GetId());
}

void CCatRecord::RestoreMood()
{
    CCatCharacterLink& link = GetCatCharacterLink();
    link.SetEmotion(GetId(), m_savedEmotion);
    link.SetMood(GetId(), m_savedMood);
    // With no saved emotion there is nothing to put back, so the mood's own display is restarted.
    // This has to come after SetMood to show the restored mood.
    if (m_savedEmotion < 0)
        link.ResetEmotion(GetId());
}
