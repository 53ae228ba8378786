/*
 * Lists the members of one suggestion cycle and ranks them, first by position along x and then by
 * support. Entries are added first and ranked afterwards; Rank reorders the list itself, so an
 * index given to GetEntry names a different member before and after it. A separate check decides
 * which action groups are accepted.
 */
#include "ai/AiPartyMembers.h"

#include "ai/AiBrain.h"
#include "ai/AiCharacters.h"

#include <utility>

// Single values are matched in the switch and whole runs by the range test below it: 27 returns
// 27, while 28 is in neither and returns 0.
int32_t AiCheckActionGroup(int32_t group)
{
    switch (group) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 10:
    case 11:
    case 12:
    case 100:
    case 110:
    case 120:
    case 130:
    case 140:
    case 300:
    case 301:
    case 302:
    case 310:
    case 320:
    case 330:
    case 331:
    case 332:
    case 340:
    case 350:
    case 351:
    case 360:
    case 361:
    case 370:
    case 371:
    case 400:
    case 401:
    case 410:
    case 411:
    case 420:
    case 430:
    case 431:
    case 432:
    case 440:
    case 441:
    case 442:
    case 450:
    case 460:
    case 461:
    case 462:
    case 500:
    case 501:
    case 600:
    case 700:
        return group;
    default:
        break;
    }
    if ((group >= 20 && group <= 27) || (group >= 50 && group <= 55) || (group >= 550 && group <= 579))
        return group;
    return 0;
}

void CAiPartyMemberList::Add(const Entry& entry)
{
    if (!m_entries.IsFull())
        m_entries.PushBack(entry);
}

void CAiPartyMemberList::Clear()
{
    m_entries.Clear();
    // Add leaves this flag alone, so Clear is what makes the list count as unranked again.
    m_ranked = 0;
}

bool CAiPartyMemberList::ContainsSuggestion(int32_t suggestion) const
{
    for (const Entry& entry : m_entries)
        if (entry.suggestion == suggestion)
            return true;
    return false;
}

bool CAiPartyMemberList::ContainsBrain(const CAiLogicBrain* brain) const
{
    for (const Entry& entry : m_entries)
        if (entry.brain == brain)
            return true;
    return false;
}

bool CAiPartyMemberList::GetEntry(uint32_t index, Entry* out) const
{
    if (index >= m_entries.Count() || out == nullptr)
        return false;
    *out = m_entries[index];
    return true;
}

namespace {

// A member without a character or position sorts as x 0.
float MemberX(const CAiLogicBrain* brain)
{
    IAiCharacters* characters = GetAiCharacters();
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (brain != nullptr && characters != nullptr && brain->GetCharacter() != nullptr)
        characters->GetPosition(brain->GetCharacter(), position);
    return position[0];
}

// Repeated neighbour passes, so equal keys keep their order.
template <typename Less>
void BubbleSort(CFixedVector<CAiPartyMemberList::Entry>& entries, Less firstBelowSecond)
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (uint32_t i = 0; i + 1 < entries.Count(); ++i) {
            // Swapping when the first is below the second gives descending order. The comparison
            // has to be strict: if equal neighbours swapped too, a pass would always report a
            // change and the loop would never end.
            if (firstBelowSecond(entries[i], entries[i + 1])) {
                std::swap(entries[i], entries[i + 1]);
                swapped = true;
            }
        }
    }
}

}  // namespace

bool CAiPartyMemberList::Rank()
{
    const uint32_t count = m_entries.Count();
    if (count == 0)
        return false;
    BubbleSort(m_entries, [](const Entry& a, const Entry& b) { return MemberX(a.brain) < MemberX(b.brain); });
    // Stored now because the next sort moves the entries. Two members get 2 and 1; place 0 is
    // given only with three.
    for (uint32_t i = 0; i < count; ++i)
        m_entries[i].place = 2 - static_cast<int32_t>(i);
    // Equal support keeps the x order from the first sort.
    BubbleSort(m_entries, [](const Entry& a, const Entry& b) { return a.support < b.support; });
    for (uint32_t i = 0; i < count; ++i) {
        // Takes the last index that holds the same suggestion, so members who picked the same one
        // get the same number. Suggestions 7, 7, 9 with support 2, 2, 1 give groups 1, 1, 2.
        int32_t last = static_cast<int32_t>(i);
        for (uint32_t j = 0; j < count; ++j)
            if (m_entries[j].suggestion == m_entries[i].suggestion)
                last = static_cast<int32_t>(j);
        m_entries[i].group = last;
    }
    for (uint32_t i = 0; i < count; ++i) {
        for (uint32_t j = 0; j < count; ++j) {
            if (i == j || m_entries[i].support != m_entries[j].support)
                continue;
            // Different suggestions with equal support are pulled down to the lowest number among
            // them: three separate picks with support 1 start as 0, 1, 2 and all end at 0.
            const int32_t smaller = m_entries[i].group < m_entries[j].group ? m_entries[i].group : m_entries[j].group;
            m_entries[i].group = smaller;
            m_entries[j].group = smaller;
        }
    }
    m_ranked = 1;
    return true;
}
