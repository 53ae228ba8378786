#pragma once

#include <cstdint>

// The notice of items just obtained in the village: the obtained-item
// conversation (one item or a list) or the obtained-items screen (a
// facility's output), then the item culture shocks of what was obtained for
// the local player's cat. A singleton of the map area.
class CItemNoticeFlow
{
public:
    static constexpr int32_t kChimeSound = 13;
    static constexpr int32_t kSingleTalk = 90001000;
    static constexpr int32_t kListTalk = 90001050;
    static constexpr int32_t kScreenFlag = 16;
    static constexpr int32_t kScreenValue = 19;
    static constexpr int32_t kObtainedScreen = 4;

    enum State : int32_t { kIdle = 0, kSingle = 1, kList = 2, kFacility = 3 };

    virtual ~CItemNoticeFlow() = default;

    // Made in the game-resource heap; false when the heap has no room. An
    // existing flow is kept.
    static bool Create();
    static void Destroy();

    // The single item is the local profile's last obtained one; nothing
    // without the talk manager.
    void Start();
    void StartList();
    void StartFacility();
    void Update(float dt);
    bool IsIdle() const { return m_state == kIdle; }
    int32_t GetState() const { return m_state; }
    // The scene's begin and end hooks.
    void Begin() {}
    void End() {}

private:
    int32_t m_state = kIdle;
};

// Null outside the map area.
CItemNoticeFlow* GetItemNoticeFlow();
