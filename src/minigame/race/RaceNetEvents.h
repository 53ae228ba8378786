#pragma once

#include <cstdint>

// A shot message of the player channel (type 6) exactly as it travels.
struct RaceShotMessage
{
    static constexpr uint32_t kSize = 16;
    uint8_t bytes[kSize] = {};

    float GetTurn() const;
    int32_t GetDummyId() const;
    int32_t GetBulletId() const;
    uint8_t GetBulletParameter() const { return bytes[12]; }
    int32_t GetTarget() const { return bytes[13] & 3; }
    int32_t GetShooter() const { return (bytes[13] >> 2) & 3; }
    // The message with its fields in place.
    static RaceShotMessage Make(float turn, int32_t dummyId, int32_t bulletId, uint8_t parameter, int32_t target,
                                int32_t shooter);
};

// What another console of a session decided for the race: the shots its
// racers fired, the host's quit during or before the race, and hits on the
// racers this console owns; with the senders of the matching messages. A
// singleton in the game-resource heap, null outside a race.
class CRaceNetEvents
{
public:
    static constexpr int32_t kQueueSize = 4;
    static constexpr int32_t kHomingBullet = 9012;
    static constexpr float kHomingHeight = 6.0f;

    // The shot queue emptied; the two host bytes stay.
    void Reset();
    // Fires the queued shots in arrival order.
    void Update(float dt);

    // Message 6: queued, or dropped when four are waiting. False for a
    // payload shorter than a shot message.
    bool OnShot(const uint8_t* data, uint32_t size);
    void OnHostQuitRace() { m_hostQuitInRace = 1; }
    void OnHostQuitBeforeRace() { m_hostQuitBeforeRace = 1; }
    // Message 15: the racer of that player number is knocked when it is
    // local here and runs a start or hit motion.
    void OnRacerHit(int32_t playerNumber);

    int32_t GetQueuedCount() const { return m_count; }
    bool HasHostQuitInRace() const { return m_hostQuitInRace != 0; }
    bool HasHostQuitBeforeRace() const { return m_hostQuitBeforeRace != 0; }

private:
    void Fire(const RaceShotMessage& shot);

    int32_t m_head = 0;
    int32_t m_tail = 0;
    int32_t m_count = 0;
    RaceShotMessage m_shots[kQueueSize];
    uint8_t m_hostQuitInRace = 0;
    uint8_t m_hostQuitBeforeRace = 0;
};

// Made in the game-resource heap when absent.
bool CreateRaceNetEvents();
void DestroyRaceNetEvents();
extern CRaceNetEvents* g_raceNetEvents;

// Senders (only while the player channel exists): 13 and 14 with no
// payload, 15 with {player number, 0, 0, 0}; all to every member.
void SendHostQuitRace();
void SendHostQuitBeforeRace();
void SendRacerHit(int32_t playerNumber);

// A player-channel message of the race handed to its receivers (the race
// progress for 7-12 and 16, these events for 6 and 13-15); false for a
// type the race does not take or a payload too short for it.
bool RaceReceivePlayerMessage(int32_t type, const uint8_t* data, uint32_t size);
// A message of the channel with type base 500: taken and ignored.
bool RaceReceiveChannel500Message(int32_t type, const uint8_t* data, uint32_t size);
