/*
 * Drives one effect from its root record. Init places the instance and takes the first speed,
 * BuildChildren makes and attaches the top-level elements before running the pre-roll, and Update
 * then refreshes the speed and requests a stop once the reference count is zero. StepTree and
 * DrawTree stamp the instance from one shared counter before the base walks.
 */
#include "sfx/SfxInstance.h"

#include "sfx/SfxPlayer.h"

namespace {

uint32_t s_sequence = 0;

constexpr uint32_t kPrerollField = 16;
constexpr uint32_t kSpeedTrack = 36;

}  // namespace

CSfxInstance::CSfxInstance(CSfxPlayer* player, int32_t effectId)
{
    m_effect.player = player;
    m_effect.root = this;
    m_effect.effectId = static_cast<int16_t>(effectId);
}

void CSfxInstance::EvaluateSpeed()
{
    const SfxRecord& root = GetRecord();
    // Without a valid root record the speed keeps its earlier value, 1.0 at first.
    if (root.IsValid())
        m_effect.speed = root.Track(kSpeedTrack).Evaluate(GetAge());
}

bool CSfxInstance::Init(const SfxSpawnContext& context)
{
    SetLocalPosition(Vector4{context.position.x, context.position.y, context.position.z, 1.0f});
    SetLocalRotation(context.rotation);
    EvaluateSpeed();
    UpdateLocal();
    return true;
}

void CSfxInstance::Update(float)
{
    EvaluateSpeed();
    if (GetReferenceCount() == 0)
        RequestStop();
}

void CSfxInstance::BuildChildren()
{
    CSfxElement* last = nullptr;
    SfxRecord r = RecordAt(1);
    while (r.IsValid()) {
        const int32_t own = r.GetOwnIndex();
        // When no element can be made, last stays put, so the next one made links to it and the
        // chain has no gap.
        if (CSfxElement* child = MakeElement(own)) {
            if (last != nullptr)
                last->SetNextSibling(child);
            else
                SetFirstChild(child);
            SfxSpawnContext context;
            context.effectId = m_effect.effectId;
            context.recordIndex = own;
            Attach(child, context, &m_effect, this);
            last = child;
        }
        r = RecordAt(r.GetNextSibling());
    }
    const int32_t preroll = GetRecord().U16(kPrerollField);
    // A record asking for 1200 frames runs 900.
    if (preroll > 0)
        PreRoll(static_cast<float>(preroll < kMaxPrerollFrames ? preroll : kMaxPrerollFrames));
}

void CSfxInstance::RequestStop()
{
    if (GetState() == kStateRunning)
        m_effect.flags = static_cast<int16_t>(m_effect.flags | kFlagStop);
}

void CSfxInstance::StepTree(float frames)
{
    m_lastStep = ++s_sequence;
    CSfxElement::StepTree(frames);
}

void CSfxInstance::DrawTree()
{
    m_lastDraw = ++s_sequence;
    CSfxElement::DrawTree();
}
