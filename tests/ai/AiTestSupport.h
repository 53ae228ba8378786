#pragma once

#include "ai/AiCharacters.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace aitest {

// Characters the AI sees, without the character code: each is a record the
// fake hands out as an opaque CActor pointer.
class FakeCharacters final : public IAiCharacters
{
public:
    struct Character
    {
        int32_t handle = 0;
        uint16_t flags = 0;
        int32_t id = 0;
        bool hasRow = false;
        int32_t rowLogicIndex = -1;
        bool hasKindData = true;
        float position[3] = {0.0f, 0.0f, 0.0f};
        int32_t actionCode = -1;
        int32_t updates = 0;  // gauge reads: one per logic-brain update
        bool gone = false;
        float heading = 0.0f;
        float targetHeading = 0.0f;
        int32_t commands = 0;
        float radius = 0.3f;
        bool carried = false;
        int32_t linked = -1;
        std::vector<uint8_t> activity;
    };

    FakeCharacters() { SetAiCharacters(this); }
    ~FakeCharacters() override { SetAiCharacters(nullptr); }

    CActor* Add(uint16_t flags, int32_t id)
    {
        auto* c = new Character;
        c->handle = static_cast<int32_t>(m_all.size()) + 100;
        c->flags = flags;
        c->id = id;
        m_all.push_back(c);
        m_owned.emplace_back(c);
        return ActorOf(c);
    }
    Character& Of(CActor* actor) { return *reinterpret_cast<Character*>(actor); }
    static CActor* ActorOf(Character* c) { return reinterpret_cast<CActor*>(c); }

    uint32_t GetSlotCount() const override { return static_cast<uint32_t>(m_all.size()); }
    CActor* GetSlot(uint32_t index) const override
    {
        return index < m_all.size() && !m_all[index]->gone ? ActorOf(m_all[index]) : nullptr;
    }
    CActor* Resolve(int32_t handle) const override
    {
        for (Character* c : m_all)
            if (c->handle == handle && !c->gone)
                return ActorOf(c);
        return nullptr;
    }
    int32_t FindHandleByCharacterId(int32_t id) const override
    {
        for (Character* c : m_all)
            if (c->id == id && !c->gone)
                return c->handle;
        return -1;
    }
    int32_t GetHandle(const CActor* actor) const override { return C(actor).handle; }
    uint16_t GetStatusFlags(const CActor* actor) const override { return C(actor).flags; }
    int32_t GetCharacterId(const CActor* actor) const override { return C(actor).id; }
    bool GetRowLogicIndex(const CActor* actor, int32_t* out) const override
    {
        if (!C(actor).hasRow)
            return false;
        *out = C(actor).rowLogicIndex;
        return true;
    }
    bool GetPosition(const CActor* actor, float out[3]) const override
    {
        for (int i = 0; i < 3; ++i)
            out[i] = C(actor).position[i];
        return true;
    }
    bool HasKindData(const CActor* actor) const override { return C(actor).hasKindData; }
    void SetActionCode(CActor* actor, int32_t code) override { Of(actor).actionCode = code; }
    float GetHeading(const CActor* actor) const override { return C(actor).heading; }
    float GetHitRadius(const CActor* actor) const override { return C(actor).radius; }
    bool IsCarriedOrHeld(const CActor* actor) const override { return C(actor).carried; }
    int32_t GetLinkedHandle(const CActor* actor) const override { return C(actor).linked; }
    void WriteCommand(CActor* actor, int32_t code, const float* heading) override
    {
        if (!Of(actor).hasKindData)
            return;
        Of(actor).actionCode = code;
        ++Of(actor).commands;
        if (heading != nullptr)
            Of(actor).targetHeading = *heading;
    }
    bool GetActivityRow(int32_t id, const uint8_t** row, uint32_t* size) const override
    {
        for (Character* c : m_all)
            if (c->id == id && !c->activity.empty()) {
                *row = c->activity.data();
                *size = static_cast<uint32_t>(c->activity.size());
                return true;
            }
        return false;
    }
    float GetGaugeValue(const CActor* actor, int32_t) const override
    {
        ++const_cast<Character&>(C(actor)).updates;
        return 0.0f;
    }

private:
    static const Character& C(const CActor* actor) { return *reinterpret_cast<const Character*>(actor); }
    std::vector<Character*> m_all;
    std::vector<std::unique_ptr<Character>> m_owned;
};

}  // namespace aitest
