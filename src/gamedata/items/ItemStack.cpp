/*
 * Looks up an item's parameter row and does the count arithmetic of a single stack. Setting or
 * adding compares the wide value with the row's maximum before it is narrowed to the count byte,
 * while ReadCompact takes the byte as it comes.
 */
#include "gamedata/items/ItemStack.h"

#include "resource/ParamManager.h"

namespace {

constexpr int32_t kItemParamKey = 7;
constexpr uint32_t kNoRowMax = 255;

}  // namespace

CParamRowView ItemParamRow(int32_t itemNumber)
{
    CParamManager* params = GetParamManager();
    // Negative numbers stop here because the cast below would turn them into huge row ids.
    if (params == nullptr || itemNumber < 0)
        return {};
    return params->GetRowView(kItemParamKey, static_cast<uint32_t>(itemNumber));
}

uint32_t CItemStack::GetMaxCount() const
{
    const CParamRowView row = ItemParamRow(m_item.GetNumber());
    return row ? row.U8(kMaxOffset) : kNoRowMax;
}

bool CItemStack::SetCount(uint32_t n)
{
    if (n > GetMaxCount())
        return false;
    m_count = static_cast<uint8_t>(n);
    return true;
}

bool CItemStack::Set(const CItemId& item, uint32_t n)
{
    const CItemId previous = m_item;
    // The new item goes in first because SetCount looks up the maximum through m_item.
    m_item = item;
    if (SetCount(n))
        return true;
    m_item = previous;
    return false;
}

uint32_t CItemStack::Add(uint32_t n)
{
    if (IsEmpty())
        return n;
    // Wider than the count and n together, so a huge n cannot wrap.
    const uint64_t total = uint64_t{m_count} + n;
    const uint64_t max = GetMaxCount();
    // With a count of 95, a maximum of 99 and n 10, the total is 105: the count becomes 99 and 6
    // is returned.
    if (total > max) {
        m_count = static_cast<uint8_t>(max);
        return static_cast<uint32_t>(total - max);
    }
    m_count = static_cast<uint8_t>(total);
    return 0;
}

uint32_t CItemStack::Remove(uint32_t n)
{
    if (m_count < n) {
        const uint32_t shortfall = n - m_count;
        m_count = 0;
        return shortfall;
    }
    m_count = static_cast<uint8_t>(m_count - n);
    return 0;
}

void CItemStack::WriteCompact(uint8_t* record) const
{
    if (record == nullptr)
        return;
    record[0] = static_cast<uint8_t>(m_item.GetCategory());
    record[1] = static_cast<uint8_t>(m_item.GetIndex());
    record[2] = m_count;
}

void CItemStack::ReadCompact(const uint8_t* record)
{
    if (record == nullptr)
        return;
    m_item = CItemId(static_cast<int8_t>(record[0]), static_cast<int8_t>(record[1]));
    m_count = record[2];
}
