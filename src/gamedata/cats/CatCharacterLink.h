#pragma once

#include <cstdint>

// What a cat record asks of the cat's character on the field (found by the
// cat id) and of its AI while it shows its culture and moods. The field
// layer installs the game's link; the base answers as a field without
// characters: none exists and every call does nothing.
class CCatCharacterLink
{
public:
    virtual ~CCatCharacterLink() = default;

    virtual bool HasCharacter(int32_t) const { return false; }
    // The persistent mood and the current emotion; -1 none.
    virtual int32_t GetMoodId(int32_t) const { return -1; }
    virtual int32_t GetEmotionId(int32_t) const { return -1; }
    virtual void SetMood(int32_t, int32_t) {}
    virtual void SetEmotion(int32_t, int32_t) {}
    // Ends the transient emotion and restarts the mood's display.
    virtual void ResetEmotion(int32_t) {}
    // Turns the character to the character manager's shared facing, when
    // one is set.
    virtual void TurnToSharedFacing(int32_t) {}
    virtual void SuspendAi(int32_t) {}
    virtual void ResumeAi(int32_t) {}
    // Restarts the cat's active behaviour, with or without a character.
    virtual void RestartBehaviour(int32_t) {}
};

CCatCharacterLink& GetCatCharacterLink();
// Null: back to the base. The object must outlive its use.
void SetCatCharacterLink(CCatCharacterLink* link);
