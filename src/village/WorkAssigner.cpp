/*
 * Distributes the roster's cats over the workplaces by job score. Each run resets the cats in use,
 * ranks the candidates of each workplace, then repeatedly places the cat with the highest leading
 * score until no open workplace has a candidate. Place writes the result into both the cat and the
 * workplace's counters, so the order of placement decides workplace order and chief. Imported
 * residents left over and cats who are not residents follow, and job changes are announced last,
 * against the workplace saved at the reset.
 */
#include "village/WorkAssigner.h"

#include "foundation/memory/FixedVector.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterRow.h"
#include "resource/JobRow.h"
#include "village/VillageServices.h"

#include <algorithm>

namespace {

constexpr int32_t kWorkplaceCount = 15;
constexpr int32_t kDefaultWorkplace = 12;
constexpr uint32_t kAssignedCapacity = 16;
constexpr uint32_t kCandidateCapacity = 128;
constexpr int32_t kCandidatePoints = 300;
constexpr int32_t kMasterPoints = 500;
constexpr uint32_t kCapacityOffset = 76;
constexpr uint32_t kFixedWorkplaceOffset = 66;
// A false entry gives capacity 0, which the placement loop sees as full from the start.
constexpr bool kEnabled[kWorkplaceCount] = {true,  true,  true, true,  true, true, true, false,
                                            false, false, true, false, true, true, true};

struct Workplace
{
    int32_t index = 0;
    int32_t capacity = 0;
    // The pointers refer to records inside the roster, which must stay in place during the run.
    CInlineFixedVector<CCatRecord*, kAssignedCapacity> assigned;
    CInlineFixedVector<CCatRecord*, kCandidateCapacity> candidates;
    // Also counts imported cats placed after the loop, who never enter assigned, so it can exceed
    // that list's size.
    uint16_t placed = 0;
    uint16_t masters = 0;
};

CCharacterRow RowOf(const CCatRecord& cat)
{
    const int32_t id = cat.GetId();
    return id >= 0 ? CCharacterRow(static_cast<uint32_t>(id)) : CCharacterRow();
}

bool IsOrdinary(const CCharacterRow& row) { return row.IsValid() && CCatRecord::EffectiveKind(row) == 0; }

uint64_t ScoreAt(const CCatRecord& cat, int32_t workplace)
{
    // Negative scores become 0 first; cast directly, -1 would turn into the largest value and win.
    return static_cast<uint64_t>(std::max<int64_t>(cat.GetJobScore(workplace), 0));
}

// The bookkeeping of one placement (the caller adds the cat to a list).
void Place(CCatRecord& cat, Workplace& w)
{
    // Settled before the master test below, so a cat whose certification was pending can become
    // master in the same placement.
    if (cat.IsCertificationPending()) {
        cat.SetCertified(true);
        cat.SetCertificationPending(false);
    }
    cat.SetWorkplace(w.index);
    cat.SetWorkplaceOrder(w.placed);
    ++w.placed;
    if (cat.GetJobPoints(w.index) >= kMasterPoints && cat.IsCertified()) {
        cat.SetMaster(true);
        // The first master placed here becomes chief; later ones are masters only.
        if (w.masters == 0)
            cat.SetChief(true);
        ++w.masters;
    }
}

void RemoveFirst(CInlineFixedVector<CCatRecord*, kCandidateCapacity>& list, const CCatRecord* cat)
{
    for (uint32_t i = 0; i < list.Count(); ++i) {
        if (list[i] == cat) {
            list.EraseAt(i);
            return;
        }
    }
}

// CVillageWorkAssigner is a function despite its name, so this is a plain call; it runs without
// announcements.
void AssignOnFill(CCatRoster& roster) { CVillageWorkAssigner(roster, false); }

}  // namespace

int32_t CVillageWorkAssigner(CCatRoster& roster, bool announce)
{
    Workplace workplaces[kWorkplaceCount];
    for (int32_t w = 0; w < kWorkplaceCount; ++w) {
        workplaces[w].index = w;
        const CJobRow row(static_cast<uint32_t>(w));
        workplaces[w].capacity = kEnabled[w] && row.IsValid() ? row.GetRow().U8(kCapacityOffset) : 0;
    }

    const auto used = static_cast<int32_t>(std::min<uint32_t>(roster.GetUsedCount(), CCatRoster::kRecordCount));
    for (int32_t i = 0; i < used; ++i) {
        CCatRecord& cat = *roster.GetByIndex(i);
        cat.UpdateJobScores();
        // Saved before the reset overwrites them; the announcement at the end compares with this
        // workplace.
        cat.SetPreviousWorkplace(cat.GetWorkplace());
        cat.SetPreviousMaster(cat.IsMaster());
        // A workplace of -1 survives the reset, while other cats start from the default.
        if (cat.GetWorkplace() != -1)
            cat.SetWorkplace(kDefaultWorkplace);
        cat.SetMaster(false);
        cat.SetChief(false);
        cat.SetWorkplaceOrder(-1);
    }

    for (Workplace& w : workplaces) {
        for (int32_t i = 0; i < used; ++i) {
            CCatRecord* cat = roster.GetByIndex(i);
            // One cat may be a candidate at several workplaces; its first placement removes it
            // from the rest.
            if (cat->IsResident() && cat->GetJobPoints(w.index) >= kCandidatePoints && IsOrdinary(RowOf(*cat)))
                w.candidates.PushBack(cat);
        }
        CCatRecord** first = &w.candidates[0];
        // Highest score first; the stable sort keeps roster order between equals.
        std::stable_sort(first, first + w.candidates.Count(), [&w](const CCatRecord* a, const CCatRecord* b) {
            return ScoreAt(*a, w.index) > ScoreAt(*b, w.index);
        });
    }

    for (;;) {
        Workplace* kept = nullptr;
        uint64_t best = 0;
        for (Workplace& w : workplaces) {
            // The assigned list holds 16: a capacity above that is never
            // reached, and the workplace takes candidates until none is left.
            if (static_cast<int32_t>(w.assigned.Count()) == w.capacity || w.candidates.Count() == 0)
                continue;
            const uint64_t score = ScoreAt(*w.candidates[0], w.index);
            // Accepting equality lets a score of 0 be placed, and gives ties to the later
            // workplace: 40 at both 2 and 5 goes to 5.
            if (score >= best) {
                kept = &w;
                best = score;
            }
        }
        if (kept == nullptr)
            break;
        CCatRecord* cat = kept->candidates[0];
        kept->assigned.PushBack(cat);
        Place(*cat, *kept);
        // Removal from all lists prevents a second placement and makes the loop end, as each round
        // uses up one cat.
        for (Workplace& w : workplaces)
            RemoveFirst(w.candidates, cat);
    }

    for (int32_t i = 0; i < used; ++i) {
        CCatRecord& cat = *roster.GetByIndex(i);
        const CCharacterRow row = RowOf(cat);
        if (!row.IsValid())
            continue;
        if (cat.IsResident()) {
            // Only imported residents still on the default go on, to the workplace their own data
            // names, whatever its capacity.
            if (cat.GetWorkplace() != kDefaultWorkplace || row.GetImportedLink() == 0)
                continue;
            const int32_t home = row.GetImportedByte66();
            if (home >= 0 && home < kWorkplaceCount)
                Place(cat, workplaces[home]);
        } else if (CCatRecord::EffectiveKind(row) == 0) {
            // Cats who are not residents get just the workplace number: no order, master or chief.
            cat.SetWorkplace(row.GetImportedLink() != 0 ? row.GetImportedByte66()
                                                        : row.GetRow().S8(kFixedWorkplaceOffset));
        }
    }

    if (announce) {
        for (int32_t i = 0; i < used; ++i) {
            const CCatRecord& cat = *roster.GetByIndexConst(i);
            const int32_t workplace = cat.GetWorkplace();
            // Falling back to the default workplace is not announced.
            if (cat.IsResident() && workplace != cat.GetPreviousWorkplace() && workplace != kDefaultWorkplace &&
                IsOrdinary(RowOf(cat)))
                GetVillageServices().NoticeJobChange(cat.GetId());
        }
    }
    return 0;
}

int32_t CVillageWorkAssigner(bool announce)
{
    if (CCatRoster* roster = CurrentCatRoster())
        CVillageWorkAssigner(*roster, announce);
    return 0;
}

void InstallWorkAssignmentHook() { CCatRoster::SetAssignHook(&AssignOnFill); }
