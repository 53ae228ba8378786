#pragma once

#include <cstdint>

class CActorComponents;
class CActorRef;

// What the village player's controller reads of the pad's field layer.
struct CFieldPadState
{
    uint32_t held = 0;
    uint32_t pressed = 0;
    int32_t analogX = 0;  // -127..127, 0 inside the dead zone
    int32_t analogY = 0;
    bool fieldLayerEnabled = false;
};
using FieldPadReader = void (*)(CFieldPadState* out);
// The application installs the reader of its pad focus at start-up;
// without one the pad reads as untouched and the field layer as off.
void SetFieldPadReader(FieldPadReader reader);
// Null when none is installed.
FieldPadReader GetFieldPadReader();
// The pad as the installed reader sees it.
CFieldPadState ReadFieldPadState();

// Command bits the controllers write.
constexpr uint32_t kCommandMove = 0x10;
constexpr uint32_t kCommandMoveHeld = 0x20;
constexpr uint32_t kCommandTarget = 0x4001000;
constexpr uint32_t kCommandButton20 = 0x10000;
constexpr uint32_t kCommandNotice = 0x20000;

// A character's source of commands: the word its action script tests.
class CCharacterController
{
public:
    virtual ~CCharacterController() = default;
    virtual void Update(CActorRef& ref, float dt) = 0;
    virtual void PostUpdate() {}
    virtual void ClearCommands() { ResetCommands(); }
    virtual void SetRequestA() {}
    virtual bool GetRequestA() const { return false; }
    virtual void ClearRequestA() {}
    virtual void SetRequestB() {}
    virtual bool GetRequestB() const { return false; }
    virtual void ClearRequestB() {}
    virtual void SetTarget(int32_t) {}
    virtual bool HasTarget() const { return false; }
    virtual void ClearTarget() {}
    virtual int32_t GetTarget() const { return -1; }
    virtual void ResetCommands() { command = 0; }

    uint32_t command = 0;
};

// The village player: the pad's field layer and the camera yaw.
class CVillagePlayerController : public CCharacterController
{
public:
    static constexpr float kButton20Delay = 0.4f;

    void Update(CActorRef& ref, float dt) override;
    void ClearCommands() override
    {
        ResetCommands();
        fieldTime = 0.0f;
    }
    void SetTarget(int32_t value) override { target = value; }
    bool HasTarget() const override { return target != -1; }
    void ClearTarget() override { target = -1; }
    int32_t GetTarget() const override { return target; }
    void ResetCommands() override
    {
        command = 0;
        heading = 0.0f;
    }

    float heading = 0.0f;
    int32_t target = -1;
    CActorComponents* components = nullptr;
    uint8_t lastStateCounter = 0;
    float idleTime = 0.0f;
    float fieldTime = 0.0f;
};

class CRemoteVillagePlayerController final : public CVillagePlayerController
{
public:
    void Update(CActorRef& ref, float dt) override;

    float countdown = 0.0f;
    float point[3] = {0.0f, 0.0f, 0.0f};
    float value = 0.0f;
    int32_t word = -1;
};

// A villager: requests the AI places turned into commands.
class CVillagerController final : public CCharacterController
{
public:
    void Update(CActorRef& ref, float dt) override;
    void SetRequestA() override { requestA = 1; }
    bool GetRequestA() const override { return requestA != 0; }
    void ClearRequestA() override { requestA = 0; }
    void SetRequestB() override { requestB = 1; }
    bool GetRequestB() const override { return requestB != 0; }
    void ClearRequestB() override { requestB = 0; }
    void SetTarget(int32_t value) override { target = value; }
    bool HasTarget() const override { return target != -1; }
    void ClearTarget() override { target = -1; }
    int32_t GetTarget() const override { return target; }
    void ResetCommands() override
    {
        command = 0;
        heading = 0.0f;
    }

    float heading = 0.0f;
    uint8_t requestA = 0;
    uint8_t requestB = 0;
    int32_t target = -1;
    uint8_t keep = 0;
};

// Quest players and enemies: the AI and the network write the word; only
// the one-frame bits 0x4 and 0x8 are cleared after each update.
class CQuestPlayerController final : public CCharacterController
{
public:
    void Update(CActorRef&, float) override {}
    void PostUpdate() override { command &= ~0xCu; }
};

class CEnemyController final : public CCharacterController
{
public:
    void Update(CActorRef&, float) override {}
    void PostUpdate() override { command &= ~0xCu; }
};
