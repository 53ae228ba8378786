#include "event/VillageDevelopment.h"

#include "gamedata/VillageCore.h"

namespace {

constexpr int32_t kFoundingCats[] = {1160, 1380, 1210, 1080, 1130, 1150};
constexpr int32_t kScoredFacilities[] = {4, 0, 3, 2, 1};
constexpr int32_t kResidentState = 3;

struct Range
{
    int32_t low, high;
};

// The range of a record's counter; empty (high < low) for unknown records.
Range RangeOf(int32_t record, DevelopmentCounter counter)
{
    switch (record) {
    case 100:
        return {0, CVillageProfile::kMaxStage};
    case 200:
        return {0, CEventLevelRecord::kMaxLevel};
    case 210:
        return {0, CRaceCourseRecord::kMaxStage};
    case 220:
        return {0, CVillageLookRecord::kMaxStage};
    case 400:
        return {0, CShopBuildingRecord::kMaxLevel};
    case 500:
        return counter == DevelopmentCounter::kA ? Range{-1, 1} : Range{0, 1};
    case 650:
        return {0, CKitchenRecord::kGradeMax};
    default:
        return {0, -1};
    }
}

}  // namespace

int32_t GetDevelopmentCounter(const CVillageCore& village, int32_t record, DevelopmentCounter counter)
{
    const bool a = counter == DevelopmentCounter::kA;
    // The counters are signed bytes whatever the record keeps.
    auto s8 = [](int32_t v) { return static_cast<int32_t>(static_cast<int8_t>(v)); };
    switch (record) {
    case 100:
        return a ? village.GetProfile().GetRequestedStage() : village.GetProfile().GetAppliedStage();
    case 200:
        return s8(a ? village.GetEventLevelRecord().GetLevel() : village.GetEventLevelRecord().GetCommittedLevel());
    case 210:
        return a ? village.GetRaceCourseRecord().GetRequestedStage() : village.GetRaceCourseRecord().GetAppliedStage();
    case 220:
        return a ? village.GetLookRecord().GetRequestedStage() : village.GetLookRecord().GetAppliedStage();
    case 400:
        return s8(a ? village.GetShopBuildingRecord().GetLevel() : village.GetShopBuildingRecord().GetCommittedLevel());
    case 500: {
        const CDayStateRecord& state = village.GetDayStateRecord();
        return a ? state.GetPendingState() : state.GetState();
    }
    case 650:
        return a ? village.GetKitchenRecord().GetGrade() : village.GetKitchenRecord().GetSecondGrade();
    default:
        return 0;
    }
}

bool SetDevelopmentCounter(CVillageCore& village, int32_t record, DevelopmentCounter counter, int32_t value)
{
    const Range range = RangeOf(record, counter);
    if (value < range.low || value > range.high)
        return false;
    const bool a = counter == DevelopmentCounter::kA;
    switch (record) {
    case 100:
        // The applied stage follows the requested one at the commit, which
        // also runs the stage's action.
        if (!a)
            return false;
        village.GetProfile().SetRequestedStage(value);
        return true;
    case 200:
        a ? village.GetEventLevelRecord().SetLevel(value) : village.GetEventLevelRecord().SetCommittedLevel(value);
        return true;
    case 210:
        if (!a) {
            village.GetRaceCourseRecord().SetAppliedStage(value);
            return true;
        }
        if (value <= village.GetRaceCourseRecord().GetRequestedStage())
            return false;
        village.GetRaceCourseRecord().RaiseRequestedStage(value);
        return true;
    case 220:
        a ? village.GetLookRecord().SetRequestedStage(value) : village.GetLookRecord().SetAppliedStage(value);
        return true;
    case 400:
        a ? village.GetShopBuildingRecord().SetLevel(value) : village.GetShopBuildingRecord().SetCommittedLevel(value);
        return true;
    case 500:
        // The state itself changes only at the commit.
        if (!a)
            return false;
        village.GetDayStateRecord().SetPendingState(value);
        return true;
    case 650:
        a ? village.GetKitchenRecord().SetGrade(value) : village.GetKitchenRecord().SetSecondGrade(value);
        return true;
    default:
        return false;
    }
}

bool RaiseDevelopmentCounter(CVillageCore& village, int32_t record, DevelopmentCounter counter)
{
    const int32_t now = GetDevelopmentCounter(village, record, counter);
    if (now >= RangeOf(record, counter).high)
        return false;
    return SetDevelopmentCounter(village, record, counter, now + 1);
}

int32_t DevelopmentScore(const CVillageCore& village)
{
    int32_t score = 0;
    for (const int32_t type : kScoredFacilities) {
        const CFacilityKind* facility = village.GetFacility(type);
        if (facility != nullptr && facility->GetCommittedLevel() > 0)
            ++score;
    }
    for (const int32_t record : {400, 100, 500})
        if (GetDevelopmentCounter(village, record, DevelopmentCounter::kB) > 0)
            ++score;
    for (const int32_t id : kFoundingCats) {
        const CCatRecord* cat = village.GetRoster().FindByIdConst(id);
        if (cat != nullptr && cat->GetState() == kResidentState)
            ++score;
    }
    return score;
}
