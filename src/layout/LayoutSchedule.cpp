/*
 * Loads schedules from file records into tracks of keys kept in a heap, and plays them on a dialog
 * frame by frame. Each key covers a span of frames for its track's target. Where playback enters
 * the span, the key's animation, or a schedule in the target's child dialog, is started; unless
 * stretched, it is rewound after each whole length, and the span's final frame stops it unless the
 * key loops. RunFrame leaves the schedule unchanged, so the state of playback lies in the dialog
 * and its items under the given slot.
 */
#include "layout/LayoutSchedule.h"

#include "foundation/memory/Heap.h"
#include "layout/Layout.h"
#include "layout/LayoutAnimation.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace {

constexpr float kFramesPerSecond = 30.0f;

// Whether frames a and b lie a whole number of lengths apart; never for a
// length of 0.
bool WholeLengths(int32_t a, int32_t b, int32_t length)
{
    if (length == 0)
        return false;
    // The 64-bit difference cannot overflow, and its sign does not matter: frames 10 and 40 with
    // length 15 give -30 % 15 = 0.
    return (static_cast<int64_t>(a) - b) % length == 0;
}

}  // namespace

CLayoutSchedule::~CLayoutSchedule()
{
    for (uint32_t i = 0; i < m_trackCount; ++i)
        if (m_tracks[i].keys != nullptr)
            m_heap->Free(m_tracks[i].keys);
    if (m_tracks != nullptr)
        m_heap->Free(m_tracks);
}

bool CLayoutSchedule::Init(const uint8_t* record, const CLayout& set)
{
    using namespace drb;
    const CDrbFile& file = set.GetFile();
    m_name = file.Name(record, kScdlName);
    m_length = static_cast<int32_t>(LoadLe32(record + kScdlLength));
    const int32_t targets = static_cast<int32_t>(LoadLe32(record + kScdlTargetCount));
    if (targets <= 0)
        return true;
    m_tracks = static_cast<CLayoutScheduleTrack*>(
        m_heap->Alloc(static_cast<uint32_t>(targets) * sizeof(CLayoutScheduleTrack)));
    if (m_tracks == nullptr)
        return false;
    // Each of these tracks is constructed below before anything can skip it, so the destructor can
    // read the keys pointer of every one.
    m_trackCount = static_cast<uint32_t>(targets);
    bool complete = true;
    const uint8_t* first = file.Ref(record, kScdlTargets, DrbChunk::Scdo);
    for (int32_t t = 0; t < targets; ++t) {
        const uint8_t* target = first + t * kScdoSize;
        CLayoutScheduleTrack& track = *::new (&m_tracks[t]) CLayoutScheduleTrack{};
        track.target = file.Name(target, kScdoName);
        const int32_t count = static_cast<int32_t>(LoadLe32(target + kScdoKeyCount));
        if (count <= 0)
            continue;
        track.keys =
            static_cast<LayoutScheduleKey*>(m_heap->Alloc(static_cast<uint32_t>(count) * sizeof(LayoutScheduleKey)));
        if (track.keys == nullptr) {
            // One failed allocation leaves its track without keys while the other tracks still
            // load; Init then returns false at the end.
            complete = false;
            continue;
        }
        track.keyCount = static_cast<uint32_t>(count);
        const uint8_t* keys = file.Ref(target, kScdoKeys, DrbChunk::Scdk);
        for (int32_t k = 0; k < count; ++k) {
            const uint8_t* r = keys + k * kScdkSize;
            LayoutScheduleKey& key = track.keys[k];
            key = {};
            key.start = static_cast<int32_t>(LoadLe32(r + kScdkStart));
            key.length = static_cast<int32_t>(LoadLe32(r + kScdkLength));
            key.kind = static_cast<int32_t>(LoadLe32(r + kScdkKind));
            key.playType = static_cast<int32_t>(LoadLe32(r + kScdkPlayType));
            if (key.kind == LayoutScheduleKey::kAnimation || key.kind == LayoutScheduleKey::kSchedule) {
                const uint8_t* params = file.Ref(r, kScdkParams, DrbChunk::Scdp);
                const uint32_t index = LoadLe32(params + kScdpIndex);
                key.reversed = LoadLe32(params + kScdpReversed) != 0;
                // An index above INT32_MAX leaves the pointer null from the reset above, and a key
                // with a null pointer is skipped in play.
                if (index <= INT32_MAX) {
                    if (key.kind == LayoutScheduleKey::kAnimation)
                        key.animation = set.GetAnimation(static_cast<int32_t>(index));
                    else
                        key.schedule = set.GetSchedule(static_cast<int32_t>(index));
                }
            }
            if (key.playType == LayoutScheduleKey::kLoop)
                track.hasLoopingKey = m_hasLoopingKey = true;
        }
    }
    return complete;
}

void CLayoutSchedule::RunFrame(CLayoutDialog* dialog, int32_t frame, bool backwards, int32_t slot, float speed) const
{
    for (uint32_t i = 0; i < m_trackCount; ++i)
        m_tracks[i].RunFrame(dialog, frame, backwards, slot, speed);
}

void CLayoutScheduleTrack::RunFrame(CLayoutDialog* dialog, int32_t frame, bool backwards, int32_t slot,
                                    float speed) const
{
    for (uint32_t i = 0; i < keyCount; ++i) {
        const LayoutScheduleKey& key = keys[i];
        // A span below one frame plays nothing.
        if (key.length < 1)
            continue;
        const int32_t first = key.start;
        // The last frame belongs to the span: start 10 and length 5 give 14.
        const int32_t last = static_cast<int32_t>(static_cast<int64_t>(key.start) + key.length - 1);
        if (key.kind == LayoutScheduleKey::kAnimation) {
            const int32_t from = backwards ? last : first, to = backwards ? first : last;
            RunAnimationKey(dialog, key, frame, from, to, backwards ? !key.reversed : key.reversed, speed, slot);
        } else if (key.kind == LayoutScheduleKey::kSchedule) {
            CLayoutControl* item = dialog->FindItem(target);
            CLayoutDialog* embedded = item != nullptr ? item->GetChildDialog() : nullptr;
            if (embedded == nullptr)
                return;
            if (key.schedule == nullptr)
                continue;
            // Two reversals cancel: a reversed key in a schedule played backwards runs from first
            // to last. RunScheduleKey reads the direction from the order of these two frames.
            const bool forwardSpan = key.reversed == backwards;
            RunScheduleKey(embedded, key, frame, forwardSpan ? first : last, forwardSpan ? last : first, slot, speed);
        }
    }
}

// Here a is the current frame, b the frame where playback enters the span and c the one where it
// leaves.
void CLayoutScheduleTrack::RunAnimationKey(CLayoutDialog* dialog, const LayoutScheduleKey& key, int32_t a, int32_t b,
                                           int32_t c, bool reversed, float speed, int32_t slot) const
{
    const CLayoutAnimation* animation = key.animation;
    if (animation == nullptr)
        return;
    const int32_t length = animation->GetLength();
    const float lengthF = static_cast<float>(length);
    if (a == b) {
        CLayoutControl* item = dialog->FindItem(target);
        if (item == nullptr)
            return;
        int32_t from = b, to = c;
        if (reversed && from < to)
            std::swap(from, to);
        const int64_t diff = int64_t{to} - from;
        // A one-frame span has nothing to stretch over.
        float k = 1;
        // A 60-frame animation stretched over frames 10 to 40 has a difference of 30 and plays at
        // 60 / 30 = 2 times the speed.
        if (key.playType == LayoutScheduleKey::kStretch && diff != 0)
            k = lengthF / static_cast<float>(diff < 0 ? -diff : diff);
        if (diff == 0 || from < to) {
            item->PlayItemAnimation(animation, slot, 0, speed * k);
        } else {
            // Backward play starts as far in as the span lasts, so that at normal speed it arrives
            // at frame 0 when the span ends: a difference of 30 frames gives 1 second. A 20-frame
            // animation is limited to its own end, 20 / 30 of a second.
            float time = static_cast<float>(-diff) / kFramesPerSecond * k;
            if (time > lengthF / kFramesPerSecond)
                time = lengthF / kFramesPerSecond;
            item->PlayItemAnimation(animation, slot, time, -speed * k);
        }
    } else if (key.playType != LayoutScheduleKey::kStretch && (length == -1 || WholeLengths(a, b, length))) {
        CLayoutControl* item = dialog->FindItem(target);
        // Something else may have been started in the slot since; only this key's own animation is
        // rewound.
        if (item != nullptr && item->GetItemAnimation(slot) == animation) {
            item->SetItemAnimationFrame(reversed ? lengthF : 0.0f, slot);
            item->ResumeItemAnimation(slot);
        }
    }
    // This is no else branch, because a one-frame span has to start and stop on the same frame.
    if (a == c && key.playType != LayoutScheduleKey::kLoop) {
        CLayoutControl* item = dialog->FindItem(target);
        if (item != nullptr && item->GetItemAnimation(slot) == animation) {
            item->StopItemAnimation(slot);
            const int64_t span = int64_t{c} - b;
            // The animation rests where the span leaves it: from frame 10 to 40 a 25-frame
            // animation stops at 30 % 25 = 5, or at 25 - 5 = 20 when reversed. A length of 0 skips
            // the division.
            int64_t h = length != 0 ? (span < 0 ? -span : span) % length : 0;
            if (h < 0)
                h += length < 0 ? -int64_t{length} : length;
            if (key.playType == LayoutScheduleKey::kStretch)
                h = length;
            item->SetItemAnimationFrame(static_cast<float>(reversed ? length - h : h), slot);
        }
    }
}

void CLayoutScheduleTrack::RunScheduleKey(CLayoutDialog* embedded, const LayoutScheduleKey& key, int32_t a, int32_t b,
                                          int32_t c, int32_t slot, float speed)
{
    CLayoutSchedule* schedule = key.schedule;
    const int32_t length = schedule->GetLength();
    const float lengthF = static_cast<float>(length);
    if (a == b) {
        float time = 0, playSpeed = speed;
        if (key.playType == LayoutScheduleKey::kStretch) {
            if (c < b) {
                time = lengthF / kFramesPerSecond;
                // Both end frames count here: a 60-frame schedule over frames 39 down to 10 gives
                // 60 / 30, so it starts at 2 seconds and runs at -2 times the given speed.
                playSpeed = -(lengthF / static_cast<float>(int64_t{b} - c + 1)) * speed;
            } else {
                playSpeed = (lengthF / static_cast<float>(int64_t{c} - b + 1)) * speed;
            }
        } else if (c < b) {
            time = lengthF / kFramesPerSecond;
            playSpeed = -speed;
        }
        embedded->PlaySchedule(schedule, slot, time, playSpeed);
    } else if (key.playType != LayoutScheduleKey::kStretch && WholeLengths(a, b, length)) {
        embedded->SeekSchedule(c < b ? lengthF : 0.0f, slot);
    }
    // A one-frame span gets here in the same call that started the schedule.
    if (a == c && key.playType != LayoutScheduleKey::kLoop)
        embedded->StopSchedule(slot);
}
