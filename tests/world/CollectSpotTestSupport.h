#pragma once

#include "world/CollectSpotManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/util/LittleEndian.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "world/MsbEntry.h"

#include <cstring>
#include <vector>

namespace spottest {

// A map part of the spot type at a position, with type data.
struct SpotPart
{
    std::vector<uint8_t> bytes = std::vector<uint8_t>(104, 0);

    explicit SpotPart(const Vector4& at)
    {
        StoreLe32(&bytes[4], 10);
        std::memcpy(&bytes[20], &at.x, 4);
        std::memcpy(&bytes[24], &at.y, 4);
        std::memcpy(&bytes[28], &at.z, 4);
        StoreLe32(&bytes[80], 88);
    }
    MsbPartEntry Entry() const { return MsbPartEntry(bytes.data(), bytes.data() + bytes.size()); }
};

// CollectPointParam row id 1: a plain point that never runs out and has no
// motions. The image is kept by the caller while attached.
inline bool AttachPlainPointRow(std::vector<uint8_t>* keep)
{
    CParamWriter rows;
    rows.AddRow(1, CParamRowBuilder(44).S16(6, -1).S16(40, -1).S16(42, -1).Bytes());
    *keep = rows.Build();
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return false;
    params->UnloadTable(CCollectSpot::kParamTable);
    return params->AttachTable(GetHeap(kHeapGameResource), CCollectSpot::kParamTable, keep->data(),
                               uint32_t(keep->size()));
}

// A point that never runs out and gives nothing: the camera and the stage
// only ask whether a spot may be gathered.
class EndlessPoint final : public CCollectBehaviour
{
public:
    void Attach(CCollectSpot*) override {}
    void Detach() override {}
    void Update(float) override {}
    bool IsGatherable() const override { return true; }
    bool HasRemaining() const override { return true; }
    int32_t GatherDrop(int32_t, int32_t, const Vector4*) override { return 0; }
    int32_t GatherToHand(int32_t, int32_t, const Vector4*) override { return 0; }
    bool Refill() override { return true; }
};

class EndlessPoints final : public CCollectBehaviourMaker
{
public:
    CCollectBehaviour* MakePoint() const override { return NewInHeap<EndlessPoint>(kHeapGameResource); }
};

// A plain spot of row 1 at the position, its point endless.
inline int32_t AddPlainSpot(const Vector4& at, int32_t objectHandle)
{
    const SpotPart part(at);
    const MsbPartEntry entry = part.Entry();
    if (g_collectSpotManager == nullptr)
        return -1;
    static const EndlessPoints endless;
    const CCollectBehaviourMaker& before = GetCollectBehaviourMaker();
    SetCollectBehaviourMaker(&endless);
    const int32_t handle = g_collectSpotManager->AddPlainSpot(&entry, 1, objectHandle);
    SetCollectBehaviourMaker(&before);
    return handle;
}

}  // namespace spottest
