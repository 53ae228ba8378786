#pragma once

#include "chr/kinds/CharacterStatus.h"
#include "multiplayer/NetHandle.h"
#include "resource/ParamRowView.h"

#include <cstdint>

class CActor;

// Race flags of CRacerResource::raceFlags.
constexpr uint16_t kRaceFlagBit1 = 0x0001;
constexpr uint16_t kRaceFlag2 = 0x0002;
constexpr uint16_t kRaceFlag4 = 0x0004;
constexpr uint16_t kRaceFlagFatigue = 0x0008;
constexpr uint16_t kRaceFlag10 = 0x0010;
constexpr uint16_t kRaceFlagBump = 0x0020;
constexpr uint16_t kRaceFlag40 = 0x0040;
constexpr uint16_t kRaceFlag80 = 0x0080;
constexpr uint16_t kRaceFlag100 = 0x0100;
constexpr uint16_t kRaceFlag200 = 0x0200;
constexpr uint16_t kRaceFlagTrapHit = 0x0400;  // one frame: cleared by the racer's update
constexpr uint16_t kRaceFlag800 = 0x0800;
constexpr uint16_t kRaceFlag1000 = 0x1000;  // kept by the reset
constexpr uint16_t kRaceFlagsReset = 0x0FFF;

// Table keys of the race's parameter tables.
constexpr int32_t kPigRaceCommonKey = 57;
constexpr int32_t kPigRacePlayerKey = 58;
constexpr int32_t kPigRaceFoodKey = 62;

// The collision contact a race hit object hands on: the direction from the
// toucher to the touched.
struct RaceContact
{
    float direction[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The status record of every racer (pigs and riders, local, computer and
// remote): its PigRacePlayer row, speeds, boost, meter, stats, held item,
// points, ranks, race flags and the motion ids its action script plays.
// Every row field reads 0 (or the stated default) without the row.
class CRacerResource : public CCharacterResource
{
public:
    bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;

    // Takes racer entry n of the race (costume, pig and rider ids), its
    // PigRacePlayer row and the race constants, then resets.
    virtual void SetupRace(int32_t playerNumber);
    virtual void ResetRaceState();
    // 0 without the food row.
    virtual bool ApplyFood(int32_t foodId, int32_t choice);
    virtual bool UseItem();
    virtual bool SetItem(int32_t itemType, bool playSound);
    virtual int16_t GetRaceScore() const;
    virtual int32_t UpdateCourseBonus();
    virtual bool GainPoints();
    virtual bool LosePoints();
    virtual void SetPoints(int32_t points, int32_t change, bool show);
    virtual void StartFlag4();
    // The other racer's strike touched this one; true when it had an effect.
    virtual bool OnContact(CActor* other, const RaceContact& contact);
    virtual bool ClearBump();
    virtual bool IsRemote() const { return false; }

    // The flag setters store the bit and answer true.
    bool SetFlag2(bool on) { return Store(kRaceFlag2, on); }
    bool SetFlag10(bool on) { return Store(kRaceFlag10, on); }
    bool SetFlag40(bool on) { return Store(kRaceFlag40, on); }
    bool SetFlag80(bool on) { return Store(kRaceFlag80, on); }
    bool SetFlag400(bool on) { return Store(kRaceFlagTrapHit, on); }
    bool SetFlag800(bool on) { return Store(kRaceFlag800, on); }
    void SetFlag1000(bool on);
    bool SetFlag100(bool on);
    bool GetFlag100() const { return (raceFlags & kRaceFlag100) != 0; }
    bool SetFlag200(bool on) { return Store(kRaceFlag200, on); }
    bool GetFlag200() const { return (raceFlags & kRaceFlag200) != 0; }
    bool HasRaceFlag(uint16_t bit) const { return (raceFlags & bit) != 0; }

    // Stat 2, less the fatigue reduction while race flag 8 holds (unless raw).
    int32_t GetEffectiveStat2(bool raw) const;
    int32_t GetFoodMotionId() const { return foodMotionId; }
    int32_t GetRowMotionId() const;
    int32_t GetBumpMotionId() const { return bumpMotionId; }
    int32_t GetRunMotionId() const { return pigId == 2085 ? 4800 : 4240; }
    int32_t GetStartMotionId(bool flag) const { return 4300 + (flag ? 0 : 10) + (pigId == 2095 ? 50 : 0); }
    int32_t GetCostumeMotionIdA() const;
    int32_t GetCostumeMotionIdB() const;
    int32_t GetFinishRank() const { return finishRank; }
    int32_t GetSecondRank() const { return secondRank; }
    int32_t GetScreenValueA() const { return screenValueA; }
    int32_t GetScreenValueB() const { return screenValueB; }
    float GetBoost() const { return boost; }
    void RefillBoost();
    void DrainBoost();
    void SetBoostLevel(int32_t level);
    // The stat difference is added to the step sum, not multiplied by it.
    float GetAcceleration() const;
    float ScaleBySpeedFactor(float x) const { return x * RowF32(28); }
    float ScaleByMaxFactor(float x) const { return x * RowF32(24); }
    float GetThreshold40() const { return RowF32(40); }
    float GetThreshold48() const { return RowF32(48); }
    float GetThreshold64() const { return RowF32(64); }
    float GetRowSpeed0() const { return RowF32(0); }
    float GetRowF32(uint32_t offset) const { return RowF32(offset); }
    float GetMeterThreshold() const;
    bool IsMeterHalf() const { return meter >= 0.5f * GetMeterThreshold(); }
    bool IsMeterFull() const { return meter >= GetMeterThreshold(); }
    bool IsMeterAt40() const { return meter >= RowF32(40); }
    bool IsMeterAt48() const { return meter >= RowF32(48); }
    bool HasItemA() const { return itemType == 5 || itemType == 15; }
    bool HasItemAForView() const { return HasItemA(); }
    bool HasItemB() const { return (itemType >= 6 && itemType <= 8) || (itemType >= 16 && itemType <= 18); }
    bool HasItemC() const { return itemType == 19; }
    int16_t GetPickupPoints() const;
    int32_t GetCourseBonus() const { return courseBonus; }
    int32_t GetPlayerNumber() const { return playerNumber; }
    bool IsPig() const { return HasFlags(kStatusPig); }

    // The course bonus of one region containing the racer: shape 4 with its
    // first size r > 0 grows from the region's low x end over 2r; any other
    // region gives half the maximum.
    static int32_t CourseBonusIn(int32_t shape, float regionX, float r, float x, int32_t maximum);
    // The 4-byte points message of a gain or a loss.
    static void PackPointsMessage(int32_t points, int32_t player, bool gain, int32_t amount, uint8_t out[4]);

    float bumpDirection[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float knockDirection[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float baseSpeed = 0.0f;     // forward
    float currentSpeed = 0.0f;  // sideways
    float boost = 0.0f;
    float strideRate = 0.0f;
    float meter = 0.0f;
    float timers[3] = {0.0f, 0.0f, 0.0f};
    float furtherA = 0.0f;
    float furtherB = 0.0f;  // the racer runs freely only while it is 0
    uint16_t raceFlags = 0;
    int16_t bumpMotionId = 0;
    int16_t foodMotionId = 0;
    int8_t stats[4] = {0, 0, 0, 0};
    int8_t itemType = 0;
    int8_t itemUses = 0;
    int16_t courseBonus = 0;
    int16_t points = 0;
    int8_t scoreWeight = 0;
    int8_t finishRank = 0;
    int8_t secondRank = 0;
    int16_t screenValueA = 0;
    int16_t screenValueB = 0;
    CParamRowView playerRow;
    int32_t playerNumber = -1;
    int32_t pigId = 2030;
    int32_t riderId = 0;
    uint8_t fatigueReduction = 3;
    uint8_t smallBumpThreshold = 1;
    uint8_t largeBumpThreshold = 2;
    uint8_t fourthConstant = 3;
    // PigRaceCommon keeps it as a float; the record as a byte, so the value
    // is clamped to 0..255 before the conversion.
    uint8_t contactStartTime = 1;
    float raceConstant = 0.5f;
    int32_t costumeKind = 0;

protected:
    bool Store(uint16_t bit, bool on)
    {
        raceFlags = uint16_t(on ? raceFlags | bit : raceFlags & ~bit);
        if (bit == kRaceFlagBump && !on)
            timers[1] = 0.0f;
        return true;
    }
    float RowF32(uint32_t offset) const { return playerRow.F32(offset); }
    bool InitRacer(const char* name, const CCharacterSpawnParams& params);
    void Sound(int32_t id) const;
    void SendPoints(bool gain, int32_t amount) const;
};

class CRaceAiRacerResource : public CRacerResource
{
public:
    bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
};

class CRaceRemoteRacerResource final : public CRacerResource
{
public:
    bool Init(const char* name, CHeap* heap, const CCharacterSpawnParams& params) override;
    bool IsRemote() const override { return true; }
    void SetNetObject(const CNetHandle& source) { netObject.Set(source.GetTarget()); }

    CNetHandle netObject;
};

// The racer record of a character; null for a character that is no racer.
CRacerResource* GetRacerResource(CCharacterStatus* status);
const CRacerResource* GetRacerResource(const CCharacterStatus* status);
