#pragma once

#include "field/RequestQueue.h"

#include <cstdint>

// Tasks the village event scripts leave running on the request queue. They
// live with the event commands that make them: the placement needs the
// characters and the map, which the field layer does not reach. Each counts
// itself in the live-request counter from construction to destruction, so
// the "no request live" test waits for them.
class CCountedTask : public CQueuedTask
{
public:
    CCountedTask();
    ~CCountedTask() override;

    int32_t GetStep() const { return m_step; }

protected:
    // Asks the queue to drop the task and moves to the final step, which
    // does nothing.
    void End(int32_t finalStep);

    int32_t m_step = 0;
};

// The player emotes, the screen goes black with a sound, fades back in and
// a talk with the partner starts. Step 0 plays a scene first.
class CEmoteTalkTask final : public CCountedTask
{
public:
    struct Args
    {
        int32_t soundId = -1;
        float wait = 0.0f;
        int32_t emotion = -1;
        float fadeIn = 0.0f;
        int32_t talkId = -1;
        int32_t partnerId = -1;
        int32_t extra = 0;
    };
    // Step 0 (the scene) with a scene id of 0 or more, else step 2.
    CEmoteTalkTask(const Args& args, int32_t sceneId, int32_t sceneArg);
    void Update(float dt) override;

private:
    int32_t m_soundId;
    float m_wait;
    int32_t m_emotion;
    float m_fadeIn;
    int32_t m_talkId;
    int32_t m_partnerId;
    int32_t m_extra;
    int32_t m_sceneId;
    int32_t m_sceneArg;
    float m_timer = 0.0f;
};

// A cat moved to a map point, after an arrival emote when asked.
class CPlaceCatTask final : public CCountedTask
{
public:
    struct Place
    {
        float radius = 0.0f;
        float position[3] = {};
        float rotation[3] = {};
        bool found = false;
    };
    CPlaceCatTask(int32_t catId, const Place& place, bool emoteFirst, bool hide);
    void Update(float dt) override;

    static constexpr int32_t kArrivalEmotion = 1111;

private:
    void PlaceCat();

    int32_t m_catId;
    float m_radius;
    float m_position[3];
    float m_rotation[3];
    uint8_t m_emoteFirst;
    uint8_t m_hide;
    uint8_t m_placeFound;
    uint8_t m_heldPlayer = 0;
};

// The quest desk's fixed dialogue with character 1010; it may set the
// quest-field request.
class CQuestOfferTask final : public CCountedTask
{
public:
    CQuestOfferTask() = default;
    void Update(float dt) override;
    int32_t GetQuestId() const { return m_questId; }

    static constexpr int32_t kPartner = 1010;

private:
    int32_t m_questId = -1;
};

// Made on the game-resource heap and added to the queue; a task the heap
// or the queue refuses is destroyed at once: false.
bool QueueEmoteTalkTask(const CEmoteTalkTask::Args& args, int32_t sceneId, int32_t sceneArg, bool withScene);
// The cat's job and work target first (999,998: no place, job -1), then
// the task; a placement outside 0..999,999 other than 999,998 is refused
// (it would make a record the save check rejects). False without a record.
bool QueuePlaceCatTask(int32_t catId, int32_t placement, bool emoteFirst, bool hide);
bool QueueQuestOfferTask();

// The place a type-6 map part gives a placement; not found without a map
// or part.
CPlaceCatTask::Place FindPlacement(int32_t placement);
