#pragma once

#include "foundation/memory/FixedVector.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CGameModel;

// Kinds of the things that follow a body node.
constexpr int32_t kAttachedEffect = 1;
constexpr int32_t kAttachedItemObject = 2;

struct AttachmentEntry
{
    int32_t node = -1;  // negative: the model's own world matrix
    int32_t kind = 0;   // other kinds than the two above are kept and skipped
    int32_t handle = -1;
};

// What follows a character's body nodes (slot 6): running effects started
// at a node and the item objects it holds or carries. Each update moves
// every entry to its node's current matrix; an effect that ended or an item
// object that is gone drops out. The list never stops or frees what it
// names.
class CEffectAttachmentList
{
public:
    static constexpr uint32_t kCapacity = 32;

    CEffectAttachmentList() = default;
    CEffectAttachmentList(const CEffectAttachmentList&) = delete;
    CEffectAttachmentList& operator=(const CEffectAttachmentList&) = delete;
    virtual ~CEffectAttachmentList() = default;

    void SetModel(CGameModel* model) { m_model = model; }
    // 1 when appended; 0 when the list is full (the entry does not follow).
    int32_t Add(const AttachmentEntry& entry);
    // Every entry of that handle and kind, whatever its node.
    void RemoveByHandle(int32_t handle, int32_t kind);
    void Remove(int32_t node, int32_t handle, int32_t kind);
    void Update(float dt);

    uint32_t GetCount() const { return m_entries.Count(); }
    const AttachmentEntry& GetEntry(uint32_t i) const { return m_entries[i]; }

private:
    // The node's world matrix; the model's own for a negative or missing node.
    void NodeMatrix(int32_t node, Matrix44* out) const;
    template <typename Match>
    void EraseIf(Match match);

    CGameModel* m_model = nullptr;
    CInlineFixedVector<AttachmentEntry, kCapacity> m_entries;
};
