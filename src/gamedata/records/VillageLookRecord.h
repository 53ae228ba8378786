#pragma once

#include <cstdint>
#include <span>

// How the village looks: a requested and an applied stage (0..3) and six
// display ids, id 0 the village's main display by stage (5000 + stage), ids
// 1..5 the festival displays (40000, 40001 or -1). Six scratch ids beside
// them are not saved.
//
// Save form (64 bytes, as it stands): s8 requested stage, s8 applied stage,
// 2 reserved bytes, 6 x s32 display ids at 4.
class CVillageLookRecord
{
public:
    static constexpr uint32_t kSaveSize = 64;
    static constexpr uint32_t kSystemSize = 64;
    static constexpr int32_t kDisplayCount = 6;
    static constexpr int32_t kMaxStage = 3;
    static constexpr uint32_t kDisplaysOffset = 4;
    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    CVillageLookRecord() { Clear(); }
    virtual ~CVillageLookRecord() = default;

    // Zero, the display and scratch ids -1.
    void Clear();
    // The new-game state: Clear, stages 0, stage 0's display.
    void NewGame();
    int32_t GetRequestedStage() const { return static_cast<int8_t>(m_bytes[0]); }
    int32_t GetAppliedStage() const { return static_cast<int8_t>(m_bytes[1]); }
    void SetRequestedStage(int32_t stage) { m_bytes[0] = static_cast<uint8_t>(stage); }
    // An event command's raise of the applied stage by itself (no display).
    void SetAppliedStage(int32_t stage) { m_bytes[1] = static_cast<uint8_t>(stage); }
    // The requested stage's display id 0 (5000 + stage), marking day stamps
    // 33..35 for stages 1..3; nothing for other stages or without game data.
    void Apply();
    // When the applied stage differs: takes the requested one and applies it.
    void Update();
    // Ids 1..5 to 40000, 40001 x 4 / to -1.
    void SetFestivalDisplays();
    void ClearFestivalDisplays();
    // Id 0..5; -1 for another index.
    int32_t GetDisplayId(int32_t i) const;

    void WriteSave(SaveDest destination) const;
    void ReadSave(SaveSource source);
    // The two stages and display id 0.
    void ReadSystem(SaveSource source);
    // Stages 0..3, each display id 5000..5003, 40000, 40001 or -1.
    static bool IsValidSaved(SaveSource source);

private:
    void SetDisplayId(int32_t i, int32_t id);

    uint8_t m_bytes[kSaveSize] = {};
    int32_t m_scratch[kDisplayCount] = {};
};
