/*
 * Answers small rule lookups from switches and constant tables, with a fallback value for input
 * they do not cover. Three file-level variables also shape the answers: the model variant flag,
 * the map origin's x and the growth source pointer. Their setters must run before the queries that
 * depend on them; until then the first variant, an origin of 0 and a growth of 0 apply.
 */
#include "village/rules/SharedRules.h"

#include "foundation/util/RandomGenerator.h"

#include <cstring>

namespace {

bool g_secondModel = false;

struct MapScript
{
    int32_t map;
    int32_t number;
};

// The numbers follow neither position nor map id by a formula: 1509 is left out, and 301 has 1513
// while 310 has 1511.
constexpr MapScript kMapScripts[] = {
    {100, 1500}, {110, 1501}, {130, 1502}, {140, 1503}, {150, 1504}, {200, 1505}, {201, 1506}, {210, 1507}, {220, 1508},
    {300, 1510}, {301, 1513}, {302, 1514}, {310, 1511}, {320, 1512}, {400, 1520}, {454, 1521}, {410, 1522}, {420, 1523},
    {430, 1524}, {450, 1525}, {451, 1526}, {452, 1527}, {453, 1528}, {460, 1529}, {461, 1530}, {462, 1531}, {470, 1532},
    {471, 1533}, {500, 1534}, {600, 1535}, {610, 1536}, {620, 1537}, {630, 1538}, {640, 1539}, {650, 1540},
};

constexpr uint32_t kMarkColors[17] = {0xFFFFFFFF, 0xFF5858F8, 0xFF88C870, 0xFFFFFFFF, 0xFF59D2F4, 0xFF3C8FAA,
                                      0xFF5898F8, 0xFFC090B8, 0xFFF8B090, 0xFFA090E8, 0xFFF0D898, 0xFFA0A0A0,
                                      0xFF00F8F8, 0xFF0000F8, 0xFF00F8F8, 0xFFF800F8, 0xFFC058A8};

}  // namespace

int32_t VillageMapIdForType(int32_t type)
{
    switch (type) {
    case 0:
        return 100;
    case 2:
    case 3:
        return 130;
    default:
        return 110;
    }
}

int32_t MapEventScriptNumber(int32_t mapId, bool networkDay)
{
    for (const MapScript& entry : kMapScripts)
        if (entry.map == mapId)
            return entry.number + (networkDay ? 100 : 0);
    return 0;
}

void SetPlayerModelVariant(bool second) { g_secondModel = second; }
int32_t GetPlayerModelVariant() { return g_secondModel ? 1 : 0; }
// The cast keeps the low 16 bits: 0x10000 gives 0, or 1 with the second variant.
int32_t AddPlayerModelVariant(int32_t id) { return static_cast<int16_t>(id + GetPlayerModelVariant()); }
int32_t ResolvePlayerCharacterId(int32_t id) { return id == 0 ? AddPlayerModelVariant(id) : id; }
const char* GetPlayerModelName() { return g_secondModel ? "c0001" : "c0000"; }

const char* MapPlayerModelName(const char* name)
{
    // The null test must precede strcmp. The result is the caller's own pointer or a string
    // literal, so an unchanged name lives only as long as the caller's string.
    return name != nullptr && g_secondModel && std::strcmp(name, "c0000") == 0 ? "c0001" : name;
}

int32_t ChooseAltModelId(bool flag) { return flag ? 5800 : 5810; }

bool IsVoiceTypeGroupA(int32_t type)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 6:
    case 8:
    case 10:
    case 12:
    case 15:
        return true;
    default:
        return false;
    }
}

int32_t CollectPointTypeGroup(int32_t kind)
{
    switch (kind) {
    case 0:
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
    case 4:
    case 5:
        return 3;
    case 6:
        return 2;
    case 7:
    case 8:
        return 4;
    default:
        return -1;
    }
}

int32_t LookupIndex6(int32_t i) { return i >= 0 && i <= 5 ? i : 0; }

int32_t RecordEnemyCount(int32_t, int32_t) { return 1; }

int32_t MapKindToSlot(int32_t kind)
{
    static constexpr int32_t kSlots[5] = {0, 1, 4, 3, 2};  // kinds 3..7
    // Kind 5 reads entry 2 and gives 4. The 10 for other kinds is not in the table, so it cannot
    // be mistaken for a slot.
    return kind >= 3 && kind <= 7 ? kSlots[kind - 3] : 10;
}

int32_t TitleKindToIndex(int32_t kind)
{
    static constexpr int32_t kIndexes[7] = {3, 2, 1, 6, 7, 4, 5};  // kinds 2..8
    // Kind 5 reads entry 3 and gives 6; 0 does not occur in the table and so marks an unlisted
    // kind.
    return kind >= 2 && kind <= 8 ? kIndexes[kind - 2] : 0;
}

int32_t JobToTalkIndex(int32_t job)
{
    // Jobs 0..6 keep their number and 10, 13 and 14 are packed behind them. Job 12 gets -1 here,
    // although JobToCultureIndex has a slot for it.
    if (job >= 0 && job <= 6)
        return job;
    switch (job) {
    case 10:
        return 7;
    case 13:
        return 8;
    case 14:
        return 9;
    default:
        return -1;
    }
}

int32_t QuestMarkId(int32_t i) { return i >= 0 && i <= 4 ? 127 + i : -1; }

int32_t ChooseOfFourFor(int32_t row, float u)
{
    static constexpr float kChances[4][4] = {
        {0.0f, 0.4f, 0.3f, 0.3f},
        {0.25f, 0.25f, 0.25f, 0.25f},
        {0.3f, 0.3f, 0.2f, 0.2f},
        {0.5f, 0.3f, 0.15f, 0.05f},
    };
    if (row < 0 || row > 3)
        return 0;
    // Taking off each chance passed lets the next one be compared as a plain share. Row 2 with u =
    // 0.7: 0.7 is not below 0.3, leaving 0.4; that is not below 0.3, leaving about 0.1; that is
    // below 0.2, so the result is 2.
    for (int32_t i = 0; i < 4; ++i) {
        if (u < kChances[row][i])
            return i;
        u -= kChances[row][i];
    }
    return 0;
}

int32_t ChooseOfFour(int32_t row)
{
    // Tested before the draw, so an invalid row takes no number from the shared generator.
    if (row < 0 || row > 3)
        return 0;
    return ChooseOfFourFor(row, GetRandomGenerator(kRandomField).NextFloatInRange(0.0f, 1.0f));
}

uint32_t GetMarkColor(int32_t i) { return i >= 0 && i < 17 ? kMarkColors[i] : kMarkColors[0]; }

namespace {
float s_mapOriginX = 0.0f;
GrowthFractionSource s_growthSource = nullptr;
}  // namespace

void OffsetFromMapOriginX(float out[2], const float in[2])
{
    // Both inputs are read before an output is written, so in and out may be the same array.
    const float x = in[0] - s_mapOriginX;
    const float y = in[1];
    out[0] = x;
    out[1] = y;
}

void SetMapOriginX(float x) { s_mapOriginX = x; }

float GetGrowthFraction(int32_t stageIndex)
{
    // The null test guards the call below, and the source is only asked for stages 0..4.
    if (stageIndex < 0 || stageIndex > 4 || s_growthSource == nullptr)
        return 0.0f;
    const float f = s_growthSource(stageIndex);
    // NaN fails both comparisons and so gives 0, like a negative fraction.
    return f > 1.0f ? 1.0f : (f > 0.0f ? f : 0.0f);
}

void SetGrowthFractionSource(GrowthFractionSource source) { s_growthSource = source; }

GrowthFractionSource GetGrowthFractionSource() { return s_growthSource; }
