/*
 * Drives map-object events from the animation timeline down to what they start: sounds, effects,
 * queued messages and the highlight. The interval test writes a small TAE image, loads it and
 * fires it at a recorder, while the later tests feed slots, attachments and the handler directly.
 * Slots and attachments share one lifetime rule: something played or touched survives the next
 * Update, and an Update without either stops it. Voices and effects are global, so the fixture
 * resets them around each test and the counts start from zero.
 */
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/FixedVector.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/AnimatedObject.h"
#include "graphics/TaeData.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sound/SePlayer.h"
#include "tae/TaeWriter.h"
#include "world/EventFxSlots.h"
#include "world/MapObjectAction.h"
#include "sfx/SfxTestEffects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Packs the words as little-endian, four bytes each, the way event parameter blocks are laid out:
// {0, 0, 9} becomes 12 bytes.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
{
    std::vector<uint8_t> bytes(words.size() * 4);
    size_t i = 0;
    for (int32_t w : words)
        StoreLe32(bytes.data() + 4 * i++, static_cast<uint32_t>(w));
    return bytes;
}

// Heaps for effects and the action pieces, a live effect manager holding
// effect 4440 and 500, and a clean voice table.
class MapObjectEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table has 16 entries, so the root and one heap per id up to kHeapFileCache have to
        // fit in it; a longer id list needs a larger m_storage.
        m_entries.Attach(m_storage, 16);
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, 8 << 20, 16, "root", 1);
        // Ordinary heaps get 64 KiB, the temporary one 256 KiB and the game resource one 2 MiB.
        // With at most 15 of them the sum stays near 3 MiB, under the root's 8 MiB.
        for (HeapId id = 0; id <= kHeapFileCache; ++id) {
            uint32_t size = 65536;
            if (id == kHeapTemporary)
                size = 262144;
            if (id == kHeapGameResource)
                size = 2 << 20;
            m_config.AddHeap(static_cast<uint32_t>(id), size, 16, "test", 1);
        }
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(GetHeapManager()->Build(m_config)) << GetHeapManager()->GetBuildError();
        ASSERT_TRUE(CreateSfxManager());
        AddLastingEffect(GetSfxManager()->GetBinder(), kEffect);
        // The handler test at the end looks for this effect in the highlight's slot.
        AddLastingEffect(GetSfxManager()->GetBinder(), CMapObjectHighlight::kEffect);
        ResetSeVoices();
    }
    // Undoes SetUp backwards: voices and effects go while the heaps still exist, and the heap
    // manager goes last.
    void TearDown() override
    {
        ResetSeVoices();
        DestroySfxManager();
        // A fatal assertion in SetUp still leads here, so the heap manager may not exist.
        if (CHeapManager* manager = GetHeapManager())
            manager->DestroyAll();
        DestroyHeapManager();
    }

    static bool Alive(SfxHandle handle) { return GetSfxManager()->GetPlayer(0)->IsAlive(handle); }
    // One effect-system step, so asked-to-stop effects end.
    static void StepEffects() { GetSfxManager()->Update(1.0f / 30); }

    static constexpr int32_t kEffect = 500;
    // Backs m_entries, which in turn backs m_config. Declared first, it is destroyed after both.
    HeapConfigEntry m_storage[16] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
};

// Records every firing.
class Recorder final : public CAnimatedObject
{
public:
    Recorder() : CAnimatedObject(nullptr) {}
    void OnEvent(const AnimEventInfo& info) override { fired.push_back(info); }
    std::vector<AnimEventInfo> fired;
};

// One event on the timeline, the interval handed to FireEvents, and what the recorder should then
// hold. The began and ended flags are compared only in cases where fires is 1.
struct IntervalCase
{
    float start, end;  // the event
    float from, to;    // the interval played
    int fires;
    uint8_t began, ended;
};

// An event fires when it overlaps the played interval; began and ended say whether its start or
// end falls inside. The interval is open at from and closed at to: an event ending at 0.5 is over
// for 0.5..0.6 but ends in 0.45..0.5. That is why a first frame starts at -1, as from 0 an event
// at 0 would not begin.
TEST_F(MapObjectEventsTest, EventIntervals)
{
    tae::File file;
    file.sections.resize(1);
    std::vector<uint8_t> image;
    std::string error;
    const IntervalCase cases[] = {
        // A motion's first frame: from 0 becomes -1, so an event at 0 begins.
        {0.0f, 0.5f, -1.0f, 1.0f / 30, 1, 1, 0},
        // The end inside the interval.
        {0.0f, 0.5f, 0.45f, 0.5f, 1, 0, 1},
        // A pause: overlapping events fire without beginning or ending.
        {0.0f, 0.5f, 0.2f, 0.2f, 1, 0, 0},
        // Not yet, and already over.
        {0.6f, 0.9f, 0.2f, 0.3f, 0, 0, 0},
        {0.0f, 0.5f, 0.5f, 0.6f, 0, 0, 0},
        // Zero-length event at the played end.
        {0.3f, 0.3f, 0.2f, 0.3f, 1, 1, 1},
    };
    for (const IntervalCase& c : cases) {
        file.sections[0].animations = {{}};
        file.sections[0].animations[0].id = 1;
        // Three words make 12 bytes of parameters, hence the lower bound of 12 on paramBytes
        // below; the reported size may be larger.
        file.sections[0].animations[0].events = {{c.start, c.end, true, 128, Words({0, 0, 9})}};
        ASSERT_TRUE(tae::Write(file, &image, &error)) << error;
        CTaeData* tae =
            CTaeData::Create(image.data(), static_cast<int32_t>(image.size()), GetHeap(kHeapGameResource), false);
        ASSERT_NE(tae, nullptr);
        Recorder recorder;
        recorder.SetEventList(tae->FindAnimation(1));
        recorder.FireEvents(c.from, c.to);
        ASSERT_EQ(static_cast<int>(recorder.fired.size()), c.fires) << c.from << ".." << c.to;
        if (c.fires == 1) {
            EXPECT_EQ(recorder.fired[0].began, c.began) << c.from << ".." << c.to;
            EXPECT_EQ(recorder.fired[0].ended, c.ended) << c.from << ".." << c.to;
            EXPECT_EQ(recorder.fired[0].type, 128);
            EXPECT_GE(recorder.fired[0].paramBytes, 12u);
        }
        // Freed in each pass, because the next case creates its own from the same heap.
        DeleteInHeap(tae);
    }
}

// Follows one sound and one effect through the same steps: play, update, play again, update, and a
// last update with no play in between, which stops them. The handle has to stay the same across
// the second play, since a restart would be heard or seen as a jump.
TEST_F(MapObjectEventsTest, EventSlotsKeepWhatIsRefreshedAndStopTheRest)
{
    CEventFxSlots slots(nullptr);
    ASSERT_TRUE(slots.PlaySound({0, 7}, false));
    const int32_t voice = slots.GetSoundHandle(0);
    EXPECT_TRUE(IsSePlaying(voice));
    slots.Update();
    // Playing the same id again keeps the voice.
    ASSERT_TRUE(slots.PlaySound({0, 7}, false));
    EXPECT_EQ(slots.GetSoundHandle(0), voice);
    slots.Update();
    slots.Update();  // not refreshed: stopped
    EXPECT_FALSE(IsSePlaying(voice));

    // Slot -1 plays once per call and is not tracked.
    ASSERT_TRUE(slots.PlaySound({-1, 8}, true));
    ASSERT_TRUE(slots.PlaySound({-1, 8}, true));
    // Slot 0 was stopped above, so both voices come from the two calls with slot -1: the same id
    // sounds twice there instead of keeping one voice.
    EXPECT_EQ(GetPlayingSeCount(), 2);
    // Slot 4 is past the end for sounds and, further down, for effects too. The attachments tested
    // below do accept an effect in slot 4.
    EXPECT_FALSE(slots.PlaySound({4, 8}, false));

    EventEffectParams effect;
    effect.slot = 1;
    effect.effectId = kEffect;
    ASSERT_TRUE(slots.PlayEffect(effect));
    const SfxHandle first = slots.GetEffectHandle(1);
    slots.Update();
    ASSERT_TRUE(slots.PlayEffect(effect));
    EXPECT_EQ(slots.GetEffectHandle(1), first);  // same id, parameter and bone: the same instance
    slots.Update();
    slots.Update();
    StepEffects();
    EXPECT_FALSE(Alive(first));
    effect.slot = 4;
    EXPECT_FALSE(slots.PlayEffect(effect));
}

// A parameter block read from a file may hold any value where a matrix address would sit, so the
// reader has to leave worldMatrix null. The third word is a recognisable number that would show up
// if it were taken as a pointer.
TEST_F(MapObjectEventsTest, EffectBlocksFromFilesNeverPlaceByAddress)
{
    std::vector<uint8_t> block = Words({2, kEffect, 0x12345678, 0});
    block[13] = 0;
    block[14] = 1;  // world placement
    EventEffectParams params;
    // Byte 14 is the last one the reader needs, so 15 bytes are the shortest block accepted and 14
    // are refused. A sound block needs its three whole words, so 11 bytes fall one short.
    ASSERT_TRUE(ReadEventEffectParams(block.data(), 15, &params));
    EXPECT_EQ(params.worldMatrix, nullptr);
    EXPECT_EQ(params.parameter, -1);
    EXPECT_FALSE(ReadEventEffectParams(block.data(), 14, &params));
    EventSoundParams sound;
    EXPECT_FALSE(ReadEventSoundParams(block.data(), 11, &sound));
}

// Play and touch both mark a slot for one Update. The test first keeps a sound and an effect alive
// by touching them, then replaces the sound, then stops marking and watches both end.
TEST_F(MapObjectEventsTest, AttachmentsLiveOnlyWhileTouched)
{
    CMapObjectAttachments attachments(nullptr);
    ASSERT_TRUE(attachments.PlaySound(0, 11));
    ASSERT_TRUE(attachments.PlayEffect(2, kEffect, -1));
    // Slot -1 starts an effect that no slot tracks, so no later Update stops it; it is the one
    // still counted at the end.
    ASSERT_TRUE(attachments.PlayEffect(-1, kEffect, -1));
    const int32_t voice = attachments.GetSoundHandle(0);
    const SfxHandle effect = attachments.GetEffectHandle(2);

    attachments.Update();  // touched by the plays: kept
    EXPECT_TRUE(attachments.IsSoundActive(0));
    attachments.TouchSound(0);
    attachments.TouchEffect(2);
    // The same id and dummy keep the instance; another id replaces the voice.
    ASSERT_TRUE(attachments.PlayEffect(2, kEffect, -1));
    EXPECT_EQ(attachments.GetEffectHandle(2), effect);
    attachments.Update();
    EXPECT_TRUE(IsSePlaying(voice));
    ASSERT_TRUE(attachments.PlaySound(0, 12));
    // The old voice stops inside PlaySound itself, without waiting for an Update.
    EXPECT_FALSE(IsSePlaying(voice));
    EXPECT_EQ(GetPlayingSeId(attachments.GetSoundHandle(0)), 12);

    // One update without a touch stops both; the one-shot lives on.
    attachments.Update();
    // The effect was last marked before the previous kept Update, so the first of these two stops
    // it. Sound 12 was played just before that first one, survives it and stops here.
    attachments.Update();
    StepEffects();
    EXPECT_EQ(GetPlayingSeCount(), 0);
    EXPECT_FALSE(Alive(effect));
    EXPECT_EQ(GetSfxManager()->GetPlayer(0)->GetLiveCount(), 1);

    // Slots past each table are refused.
    EXPECT_FALSE(attachments.PlaySound(4, 1));
    // The tables differ in length: sounds end at slot 3, effects at slot 4. Hit areas also end at
    // 3 and, unlike effects, do not take -1 as an untracked slot.
    EXPECT_FALSE(attachments.PlayEffect(5, kEffect, -1));
    EXPECT_TRUE(attachments.PlayEffect(4, kEffect, -1));
    EXPECT_FALSE(attachments.AttachHitArea(-1, 0, -1, 0));
    EXPECT_FALSE(attachments.AttachHitArea(4, 0, -1, 0));
    // No damage table: the area is refused, the slot stays free.
    EXPECT_FALSE(attachments.AttachHitArea(0, 0, -1, 0));
    EXPECT_EQ(attachments.GetHitAreaHandle(0), -1);
}

// The queue holds 12 pairs and keeps the oldest: pushes 0 to 11 are stored, and push 12 is lost
// without disturbing them. Reading past the count gives -1.
TEST(MapObjectEventQueueTest, ThirteenthMessageIsDropped)
{
    CMapObjectEventQueue queue;
    for (int32_t i = 0; i < 13; ++i)
        queue.Push(i, 100 + i);
    EXPECT_EQ(queue.GetCount(), 12);
    EXPECT_TRUE(queue.IsChanged());
    EXPECT_EQ(queue.GetFirst(11), 11);
    EXPECT_EQ(queue.GetSecond(11), 111);
    EXPECT_EQ(queue.GetFirst(12), -1);
    queue.Clear();
    EXPECT_FALSE(queue.IsChanged());
    EXPECT_EQ(queue.GetCount(), 0);
}

// The handler has to check paramBytes against what each event type reads before it touches params.
// One info object is reused throughout, so began stays 1 for the message and highlight events as
// well.
TEST_F(MapObjectEventsTest, HandlerSkipsBlocksShorterThanTheirTypeReads)
{
    CMapObjectAction action;
    ASSERT_TRUE(action.Init(nullptr, nullptr));
    CMapObjectEventHandler handler(nullptr, &action);
    const std::vector<uint8_t> sound = Words({0, 0, 42});
    AnimEventInfo info;
    info.type = CMapObjectEventHandler::kSound;
    info.params = sound.data();
    info.began = 1;
    info.paramBytes = 8;  // the sound id would lie past the image
    handler.OnEvent(info);
    EXPECT_EQ(GetPlayingSeCount(), 0);
    // Same block, now with its full length: the third word, bytes 8 to 11, is the sound id 42.
    info.paramBytes = 12;
    handler.OnEvent(info);
    EXPECT_EQ(GetPlayingSeCount(), 1);

    const std::vector<uint8_t> message = Words({5, 6});
    info.type = CMapObjectEventHandler::kMessage;
    info.params = message.data();
    info.paramBytes = 8;
    handler.OnEvent(info);
    ASSERT_EQ(action.GetQueue()->GetCount(), 1);
    // The two words change places on their way into the queue: the block {5, 6} is read back as
    // first 6, second 5.
    EXPECT_EQ(action.GetQueue()->GetFirst(0), 6);
    EXPECT_EQ(action.GetQueue()->GetSecond(0), 5);

    // The highlight plays in the shared slot 4.
    const std::vector<uint8_t> on = Words({1});
    info.type = CMapObjectEventHandler::kHighlight;
    info.params = on.data();
    info.paramBytes = 4;
    handler.OnEvent(info);
    // The event alone only brings the highlight to state 2. Show moves it to 3, and the effect is
    // started by the action's Update after that, so the order of these calls matters.
    EXPECT_EQ(action.GetHighlight().GetState(), 2);
    EXPECT_TRUE(action.GetHighlight().Show());
    EXPECT_EQ(action.GetHighlight().GetState(), 3);
    action.Update(1.0f / 30);
    EXPECT_TRUE(action.GetAttachments()->IsEffectActive(CMapObjectHighlight::kSlot));
}

}  // namespace
