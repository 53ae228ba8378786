#pragma once

#include <cstdint>

// One (name, index) pair of the material parameter names.
struct MaterialParamName
{
    const char* name;
    int32_t index;
};

// The sorted name-to-index map of the material parameters, built at start-up
// from a fixed table, handed to the built-in kinds' set-up and dropped after.
class CMaterialParamNameMap
{
public:
    static constexpr int32_t kCapacity = 32;

    // Adds or replaces; false when full or the name is null.
    bool Insert(const char* name, int32_t index);
    // −1 when absent.
    int32_t Find(const char* name) const;
    int32_t GetCount() const { return m_count; }

private:
    MaterialParamName m_entries[kCapacity] = {};
    int32_t m_count = 0;
};
