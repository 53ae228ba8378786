/*
 * Animates the scene's directional lights, fog and background colour over time. Lights and fog
 * start from a parameter row whose key list names further rows and their times; FindKeyedRows
 * picks the rows around the current time and the Update methods blend them. The background uses
 * its own key block instead. Times are set from outside and dt does not advance them, so a new
 * time shows after the next update. The tables own their entries, and the singleton holds both
 * tables.
 */
#include "graphics/SceneLightSystem.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/DrawSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ModelDrawData.h"

#include <algorithm>
#include <cstring>

CSceneLightSystem* g_sceneLightSystem = nullptr;

namespace {

SceneLightRowSource s_rowSource = nullptr;

float LoadFloat(const uint8_t* p)
{
    uint32_t bits = LoadLe32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Packs the first byte lowest and alpha highest: bytes 0x10, 0x20, 0x30 with alpha 0x7F give
// 0x7F302010.
uint32_t LoadColour(const uint8_t* p, uint32_t alpha)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | alpha << 24;
}

uint32_t LerpColour(uint32_t a, uint32_t b, float f)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        float value = float(a >> shift & 0xFF) * (1 - f) + float(b >> shift & 0xFF) * f;
        // The cast truncates: halfway between 10 and 21 is 15.5, stored as 15.
        int32_t byte = std::clamp(int32_t(value), 0, 255);
        result |= uint32_t(byte) << shift;
    }
    return result;
}

// Where a table's key ids and key times lie and how many keys it has.
struct KeyLayout
{
    int32_t table;
    uint32_t ids;
    uint32_t times;
    int32_t keys;
};
// Five 2-byte ids at 14 end at 24, and five floats from there end at 44, the light row size. The
// fog times likewise end at 20 + 12 = 32, so the size check in GetSceneLightRow covers these
// reads.
constexpr KeyLayout kLightKeys{0, 14, 24, 5};
constexpr KeyLayout kFogKeys{1, 12, 20, 3};

// The rows around the time: without a segment `from` alone (null when it
// is missing), with one both rows and the fraction between them.
struct KeyedRows
{
    SceneLightRow from, to;
    bool segment = false;
    float f = 0;
};

// The own row acts as the key at time 0. With keys (row 7, time 10) and (row 9, time 20), time 15
// gives rows 7 and 9 with f = 0.5; time 5 blends the own row with row 7, and time 25 gives row 9
// alone. Key times are expected in ascending order.
KeyedRows FindKeyedRows(const KeyLayout& layout, int32_t ownId, const SceneLightRow& own, float time)
{
    KeyedRows result;
    int32_t previous = ownId;
    float previousTime = 0;
    int32_t next = -1;
    float nextTime = 0;
    for (int32_t i = 0; i < layout.keys; ++i) {
        int32_t id = LoadLe16(own.data + layout.ids + 2 * uint32_t(i));
        // Id 0 ends the list early, so it cannot name a row here.
        if (id == 0)
            break;
        float keyTime = LoadFloat(own.data + layout.times + 4 * uint32_t(i));
        if (previousTime <= time && time < keyTime) {
            next = id;
            nextTime = keyTime;
            break;
        }
        previous = id;
        previousTime = keyTime;
    }
    if (next < 0) {
        result.from = previous == ownId ? own : GetSceneLightRow(layout.table, previous);
        return result;
    }
    result.from = GetSceneLightRow(layout.table, previous);
    result.to = GetSceneLightRow(layout.table, next);
    result.segment = result.from.data != nullptr && result.to.data != nullptr;
    // If either row is missing, neither is returned, and the caller keeps the colours or distances
    // it had.
    if (!result.segment)
        result.from = {};
    else if (nextTime > previousTime)
        result.f = std::clamp((time - previousTime) / (nextTime - previousTime), 0.0f, 1.0f);
    return result;
}

}  // namespace

void SetSceneLightRowSource(SceneLightRowSource source) { s_rowSource = source; }

SceneLightRowSource GetSceneLightRowSource() { return s_rowSource; }

SceneLightRow GetSceneLightRow(int32_t table, int32_t id)
{
    if (s_rowSource == nullptr)
        return {};
    SceneLightRow row = s_rowSource(table, id);
    // Checked here once, so that callers can read at fixed offsets after testing only for null
    // data.
    uint32_t needed = table == 0 ? kLightRowSize : kFogRowSize;
    if (row.data == nullptr || row.size < needed)
        return {};
    return row;
}

CParamLightSet::CParamLightSet(int32_t rowId) : m_rowId(rowId) {}

void CParamLightSet::Update(float)
{
    SceneLightRow own = GetSceneLightRow(0, m_rowId);
    // Without its own row the light keeps its last colours and direction.
    if (own.data == nullptr)
        return;
    KeyedRows rows = FindKeyedRows(kLightKeys, m_rowId, own, m_time);
    if (rows.segment) {
        m_light.diffuse = LerpColour(LoadColour(rows.from.data + 8, 0x7F), LoadColour(rows.to.data + 8, 0x7F), rows.f);
        m_light.ambient =
            LerpColour(LoadColour(rows.from.data + 11, 0x7F), LoadColour(rows.to.data + 11, 0x7F), rows.f);
    } else if (rows.from.data != nullptr) {
        m_light.diffuse = LoadColour(rows.from.data + 8, 0x7F);
        m_light.ambient = LoadColour(rows.from.data + 11, 0x7F);
    }
    constexpr float kDegrees = 3.1415927f / 180.0f;
    // The angles, in degrees, come from the own row and not from the keyed ones, so the time
    // changes the colours but not the direction.
    Matrix44 m =
        Multiply(AxisRotation(0, LoadFloat(own.data) * kDegrees), AxisRotation(1, LoadFloat(own.data + 4) * kDegrees));
    // The view of the last frame the draw system saw.
    if (g_drawSystem.IsViewFolded())
        m = Multiply(m, g_drawSystem.GetViewMatrix());
    // Takes the rotated z axis; w is 0 because this is a direction, not a point.
    m_light.direction = {m(2, 0), m(2, 1), m(2, 2), 0};
}

void CFogTrack::Update(float)
{
    SceneLightRow own = GetSceneLightRow(1, m_rowId);
    if (own.data == nullptr)
        return;
    KeyedRows rows = FindKeyedRows(kFogKeys, m_rowId, own, time);
    if (rows.segment) {
        float f = rows.f;
        // Distances are blended, then limited to 0..10000: far values 100 and 300 at f = 0.25 give
        // 150. A lone row's distances are taken as they are.
        nearZ = std::clamp(LoadFloat(rows.from.data) * (1 - f) + LoadFloat(rows.to.data) * f, 0.0f, 10000.0f);
        farZ = std::clamp(LoadFloat(rows.from.data + 4) * (1 - f) + LoadFloat(rows.to.data + 4) * f, 0.0f, 10000.0f);
        colour = LerpColour(LoadColour(rows.from.data + 8, 0xFF), LoadColour(rows.to.data + 8, 0xFF), f);
    } else if (rows.from.data != nullptr) {
        nearZ = LoadFloat(rows.from.data);
        farZ = LoadFloat(rows.from.data + 4);
        colour = LoadColour(rows.from.data + 8, 0xFF);
    }
}

CLightSetTable::CLightSetTable(int32_t count)
{
    if (count <= 0)
        return;
    m_sets = static_cast<CLightSet**>(AllocFromHeap(sizeof(CLightSet*) * uint32_t(count), kHeapGameResource));
    if (m_sets == nullptr)
        return;
    std::memset(m_sets, 0, sizeof(CLightSet*) * uint32_t(count));
    // Set last, so that after a failed allocation the table has no entries and the index checks
    // reject every slot.
    m_count = count;
}

CLightSetTable::~CLightSetTable()
{
    // The entries go first, since they are reached through the array freed below.
    for (int32_t i = 0; i < m_count; ++i)
        Release(i);
    FreeToOwnerHeap(m_sets);
}

bool CLightSetTable::Load(int32_t index, int32_t rowId)
{
    // An occupied entry is refused, not replaced: the caller must release it first.
    if (index < 0 || index >= m_count || m_sets[index] != nullptr)
        return false;
    CParamLightSet* set = NewInHeap<CParamLightSet>(kHeapGameResource, rowId);
    if (set == nullptr)
        return false;
    // Gives the set its colours and direction at time 0 before it can be fetched from the table.
    set->Update(0);
    m_sets[index] = set;
    return true;
}

void CLightSetTable::Release(int32_t index)
{
    if (index < 0 || index >= m_count)
        return;
    DeleteInHeap(m_sets[index]);
    m_sets[index] = nullptr;
}

CLightSet* CLightSetTable::Get(int32_t index) const { return index >= 0 && index < m_count ? m_sets[index] : nullptr; }

void CLightSetTable::UpdateAll(float dt)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_sets[i] != nullptr)
            m_sets[i]->Update(dt);
}

void CLightSetTable::UpdateOne(int32_t index)
{
    // A time step of 0 is enough: the set recomputes from its stored time.
    if (CLightSet* set = Get(index))
        set->Update(0);
}

CLight* CLightSetTable::GetLight(int32_t index, int32_t light) const
{
    CLightSet* set = Get(index);
    return set != nullptr ? set->GetLight(light) : nullptr;
}

CFogTrackTable::CFogTrackTable(int32_t count)
{
    if (count <= 0)
        return;
    m_tracks = static_cast<CFogTrack**>(AllocFromHeap(sizeof(CFogTrack*) * uint32_t(count), kHeapGameResource));
    if (m_tracks == nullptr)
        return;
    std::memset(m_tracks, 0, sizeof(CFogTrack*) * uint32_t(count));
    m_count = count;
}

CFogTrackTable::~CFogTrackTable()
{
    for (int32_t i = 0; i < m_count; ++i)
        Release(i);
    FreeToOwnerHeap(m_tracks);
}

bool CFogTrackTable::Load(int32_t index, int32_t rowId)
{
    if (index < 0 || index >= m_count)
        return false;
    // The old track goes before the new one is allocated, so a failed allocation leaves the entry
    // empty. A new track holds its default values until its first Update.
    Release(index);
    m_tracks[index] = NewInHeap<CFogTrack>(kHeapGameResource, rowId);
    return m_tracks[index] != nullptr;
}

bool CFogTrackTable::Release(int32_t index)
{
    if (index < 0 || index >= m_count)
        return false;
    DeleteInHeap(m_tracks[index]);
    m_tracks[index] = nullptr;
    return true;
}

CFogTrack* CFogTrackTable::Get(int32_t index) const
{
    return index >= 0 && index < m_count ? m_tracks[index] : nullptr;
}

void CFogTrackTable::UpdateAll(float dt)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_tracks[i] != nullptr)
            m_tracks[i]->Update(dt);
}

// Colours lie at bytes 0, 3, 6 and 9, the times of colours 1 to 3 at 12, 16 and 20. With times 10,
// 20 and 0, time 15 is halfway from colour 1 to colour 2.
uint32_t CBackgroundGradient::Evaluate() const
{
    if (keys == nullptr)
        return 0xFF000000u;
    uint32_t previous = LoadColour(keys, 0xFF);
    float previousTime = 0;
    for (int32_t i = 1; i <= 3; ++i) {
        float keyTime = LoadFloat(keys + 12 + 4 * uint32_t(i - 1));
        if (keyTime <= 0)
            break;
        uint32_t colour = LoadColour(keys + 3 * uint32_t(i), 0xFF);
        if (previousTime < time && time <= keyTime) {
            float f = (time - previousTime) / (keyTime - previousTime);
            // The blend truncates and may bring alpha just under 255; the OR keeps it opaque.
            return LerpColour(previous, colour, f) | 0xFF000000u;
        }
        previous = colour;
        previousTime = keyTime;
    }
    // Past the last key the result jumps back to colour 0, whereas light and fog tracks hold their
    // last key's row.
    return LoadColour(keys, 0xFF);
}

void CBackgroundGradient::Update() const
{
    // Without keys the graphics system's clear colour stays as it was.
    if (keys != nullptr)
        g_graphicsSystem.SetClearColour(Evaluate());
}

void CSceneLightSystem::Update(float dt)
{
    m_lights.UpdateAll(dt);
    m_fog.UpdateAll(dt);
    m_background.Update();
}

void CSceneLightSystem::Clear()
{
    for (int32_t i = 0; i < m_lights.GetCount(); ++i)
        m_lights.Release(i);
    for (int32_t i = 0; i < m_fog.GetCount(); ++i)
        m_fog.Release(i);
    // The key block is not owned, so only the pointer is dropped. The background time is kept, as
    // are the tables with their emptied slots.
    m_background.keys = nullptr;
}

int32_t CSceneLightSystem::LoadLight(int32_t slot, int32_t rowId)
{
    // Checked first because the table's Load does not test for the row and would create a set even
    // without one.
    if (GetSceneLightRow(0, rowId).data == nullptr)
        return 0;
    return m_lights.Load(slot, rowId) ? 1 : 0;
}

void CSceneLightSystem::SetLightsValue(float time)
{
    // Only stores the time; the lights follow at their next Update.
    for (int32_t i = 0; i < m_lights.GetCount(); ++i)
        if (CLightSet* set = m_lights.Get(i))
            set->SetTime(time);
}

void CSceneLightSystem::SetColourTrackValue(int32_t slot, float time)
{
    if (CFogTrack* track = m_fog.Get(slot))
        track->time = time;
}

void CSceneLightSystem::SetBackgroundKeys(const uint8_t* keys)
{
    // Keeps the pointer without copying, so the block must stay alive until it is replaced or
    // cleared.
    if (keys != nullptr)
        m_background.keys = keys;
}

CSceneLightSystem* CSceneLightSystem::Create(int32_t lightSlots, int32_t, int32_t trackSlots)
{
    if (g_sceneLightSystem == nullptr)
        g_sceneLightSystem = NewInHeap<CSceneLightSystem>(kHeapGameResource, lightSlots, trackSlots);
    return g_sceneLightSystem;
}

void CSceneLightSystem::Destroy()
{
    // Destroying the system also runs both tables' destructors, so pointers obtained from Get or
    // GetLight end here. The reset below lets Create make a new system.
    DeleteInHeap(g_sceneLightSystem);
    g_sceneLightSystem = nullptr;
}
