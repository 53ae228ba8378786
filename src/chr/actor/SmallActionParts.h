#pragma once

#include <cstdint>

class CActorComponents;
class CCharacterLoaderBase;

// What an actor's choices are made with: a selector of 0 or more set from
// outside replaces the one the choice would use; a negative one removes it.
class CActorChoicePart
{
public:
    void SetOverride(int16_t value) { m_override = value < 0 ? int16_t(-1) : value; }
    int16_t GetOverride() const { return m_override; }
    int32_t Choose(int32_t selector) const { return m_override >= 0 ? m_override : selector; }

private:
    int16_t m_override = -1;
};

// A quest player's counter of levels 0 to 3 (slot 17).
class CLevelCounterPart
{
public:
    static constexpr int32_t kCap = 9999;

    CLevelCounterPart(CActorComponents* components, CCharacterLoaderBase* loader)
        : m_components(components), m_loader(loader)
    {
    }
    virtual ~CLevelCounterPart() = default;

    // (100 - percent) × 10; in a session as if percent were 0.
    void Init(int32_t percent);
    // Raises at most to the cap; nothing bounds it below.
    void Add(int32_t amount);
    void Update(float) {}
    // 0 below 100 (and for any value outside 0 .. 9999), 1 below 300, 2
    // below 700, else 3.
    int32_t GetLevel() const;
    int32_t GetValue() const { return m_value; }
    CActorComponents* GetComponents() const { return m_components; }
    CCharacterLoaderBase* GetLoader() const { return m_loader; }

private:
    int32_t m_value = 0;
    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
};

// An enemy's window for the counter action (slot 26): open in the frame an
// animation event opened it, or always while not restricted.
class CActionWindowPart
{
public:
    virtual ~CActionWindowPart() = default;

    void ClearOpen() { m_open = 0; }
    void SetOpen() { m_open = 1; }
    bool IsOpen() const { return m_restricted != 0 ? m_open != 0 : true; }
    void SetRestricted(bool on) { m_restricted = on ? 1 : 0; }
    bool IsRestricted() const { return m_restricted != 0; }
    void SetForcedId(int16_t id) { m_forcedId = id; }
    int16_t GetForcedId() const { return m_forcedId; }

private:
    uint8_t m_restricted = 0;
    uint8_t m_open = 0;
    int16_t m_forcedId = -1;
};

// Fades a field character's body model out and in by 1024 alpha steps a
// second (slot 35).
class CFadePart
{
public:
    static constexpr float kStepPerSecond = 1024.0f;

    explicit CFadePart(CActorComponents* components) : m_components(components) {}

    // Run before the body model's update.
    void Update(float dt);
    // A fade-out request holds for one update; settled clear keeps a model
    // that is not opaque fading out.
    void SetRequest(bool fadeOut, bool settled)
    {
        m_fadeOut = fadeOut ? 1 : 0;
        m_settled = settled ? 1 : 0;
    }
    void SetHold(bool on) { m_hold = on ? 1 : 0; }
    float GetAlpha() const { return m_alpha; }

private:
    CActorComponents* m_components;
    uint8_t m_fadeOut = 0;
    uint8_t m_settled = 0;
    uint8_t m_hold = 0;
    float m_alpha = 255.0f;
};

// A combatant's request to the collection spot it carries (slot 28): show
// the spot at a node of its model (1, set by a motion event), hide it (2,
// at a revive), or nothing (0, once the spot has acted).
class CCollectSignalPart
{
public:
    enum State : int32_t { kNothing = 0, kShow = 1, kHide = 2 };

    virtual ~CCollectSignalPart() = default;
    void Signal(int32_t node)
    {
        m_state = kShow;
        m_node = node;
    }
    void Clear() { m_state = kNothing; }
    void Hide() { m_state = kHide; }
    void Reset()
    {
        m_state = kNothing;
        m_node = -1;
    }
    int32_t GetState() const { return m_state; }
    int32_t GetNode() const { return m_node; }

private:
    int32_t m_state = kNothing;
    int32_t m_node = -1;
};

// The base of the parts that remember their character.
class CComponentPart
{
public:
    CComponentPart(CActorComponents* components, CCharacterLoaderBase* loader)
        : m_components(components), m_loader(loader)
    {
    }
    virtual ~CComponentPart() = default;
    virtual void Update(float) {}

protected:
    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
};
