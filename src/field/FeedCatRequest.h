#pragma once

#include "field/RequestQueue.h"
#include "field/TalkLock.h"

#include <cstdint>

class CCatRecord;

// Feeding a cat an item the player picks on the present screen: the cat is
// staged before the player, the gauge counts its experience up, it reacts by
// how much it liked the item, and a level-up, level 9 or the 3,000 mark
// bring their talks and rewards. A cat that follows a partner shares its
// experience and feeding record with it throughout. The talk lock is held
// for the whole run, the player (status 0x100) until the closing steps.
class CFeedCatRequest final : public CRequest, public CTalkLock
{
public:
    // UI board of the present screen and the friendship gauge.
    static constexpr int32_t kMenuFlag = 37, kGaugeFlag = 40;
    static constexpr int32_t kMenuCatValue = 41, kChosenValue = 42;
    static constexpr int32_t kGaugeFromValue = 43, kGaugeToValue = 44, kGaugeCatValue = 45, kGaugeStartValue = 46;
    static constexpr int32_t kRefusedTalk = 90001355;

    explicit CFeedCatRequest(int32_t catId) : m_catId(static_cast<int16_t>(catId)) {}
    void Update(float dt) override;

    // The cat may be fed here: outside shared play, neither interaction flag
    // set (while the controller offers another cat interaction it refuses
    // the food), kind 0 to 2 and resident.
    static bool IsFeedable(const CCatRecord& cat);
    // The partner of a kind-2 cat, else null.
    static CCatRecord* PartnerOf(const CCatRecord& cat);

    int32_t GetGrade() const { return m_grade; }
    int32_t GetGain() const { return m_gain; }

private:
    CCatRecord* Cat() const;
    // The cat itself, or its partner for a kind-2 cat.
    CCatRecord* FedCat() const;
    // The partner takes the cat's experience (withExperience) and feeding
    // record, or the cat the partner's.
    void Share(bool toPartner, bool withExperience) const;
    void ShowMoodFace() const;
    void EndCharacterTalk() const;
    bool StartFileTalk(int32_t entry, int32_t entry1000) const;
    void ChainGive(int32_t item, int8_t next);

    int16_t m_catId;
    float m_endTimer = 0.0f;
    uint8_t m_grade = 255;
    int16_t m_gain = 0;
    uint8_t m_newLevel = 255;
    int16_t m_savedMood = -1;
    int16_t m_savedEmotion = -1;
    int16_t m_item = -1;
    int32_t m_before = 0;
};

// Made on the game-resource heap and submitted: false when the heap or the
// queue refused it.
bool SubmitFeedCatRequest(int32_t catId);
