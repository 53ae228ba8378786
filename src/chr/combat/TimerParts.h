#pragma once

#include <cstdint>

class CActor;
class CActorComponents;
class CCharacterLoaderBase;

// Tells the reactions that a combatant is busy: during action number 6 of
// a player of this machine, while an animation marks it, or while a timer
// loaded by the action script runs.
class CCountdownPart
{
public:
    CCountdownPart(float firstDuration, float secondDuration, CActorComponents* components,
                   CCharacterLoaderBase* loader)
        : firstDuration(firstDuration), secondDuration(secondDuration), m_components(components), m_loader(loader)
    {
    }
    virtual ~CCountdownPart() = default;

    void Update(float dt);
    bool IsBusy() const;

    float firstDuration;
    float secondDuration;
    uint8_t busyMark = 0;
    float firstTimer = 0.0f;
    float secondTimer = 0.0f;

private:
    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
};

// Brings a knocked-out enemy back at its spawn point after its period.
class CDelayedSpawnPart
{
public:
    // The smallest positive timer: a respawn at the next update.
    static constexpr float kSoon = 1.1920929e-7f;

    virtual ~CDelayedSpawnPart() = default;

    // The enemy itself, where it stands now, and its respawns.
    void Fill(CActor* enemy, const float position[3], const float rotation[3], int32_t respawns, float delay);
    void Start(int32_t count, float seconds);
    void Stop();
    // The enemy was switched off while knocked out.
    void Arm();
    void Update(float dt);
    void Respawn();
    bool Place();

    int32_t count = 0;
    float spawnPosition[3] = {};
    float spawnRotation[3] = {};
    float period = 0.0f;
    float timer = 0.0f;
    CActor* actor = nullptr;
};

// A window marked in an enemy's animation: the AI may start its effect while
// it is open; otherwise its end is posted to the AI.
class CCuePart
{
public:
    static constexpr int32_t kEffect = 4440;
    static constexpr int32_t kEffectNode = 56;
    static constexpr int32_t kKeepSlot = 2;

    void Init(int32_t owner, CActorComponents* components)
    {
        m_owner = owner;
        m_components = components;
    }
    void Update(float dt);
    void StartEffect();

    float cueValue = 0.0f;
    uint8_t effectStarted = 0;
    uint8_t active = 0;
    uint8_t wasActive = 0;
    uint8_t silenced = 0;
    uint8_t muted = 0;

private:
    int32_t m_owner = -1;
    CActorComponents* m_components = nullptr;
};
