/*
 * Holds material kinds by name and provides the colour arithmetic for them. RegisterBuiltinKinds
 * creates the registry and fills it; until then RegisterKind returns 0 and FindKind null. The
 * registry is an array sorted by name, so inserting and finding share one binary search. The
 * manager owns a kind once RegisterKind has returned 1; on 0 it stays with the caller. One manager
 * exists at a time, in s_materialManager.
 */
#include "graphics/MaterialManager.h"

#include "foundation/memory/HeapAlloc.h"

#include <cstring>

const char* const kMaterialParamNames[kMaterialParamCount] = {
    "g_BlendMode",       "g_BlendFuncA",           "g_BlendFuncB",   "g_BlendFixValueA",   "g_BlendFixValueB",
    "g_DiffuseMapColor", "g_DiffuseMapColorPower", "g_LightingType", "g_SpecularMapColor", "g_SpecularMapColorPower",
    "g_SpecularPower",   "g_EnvSpcSlotNo",         "g_IsDummy",      "g_TexScrollType",    "g_TexScroll_0",
    "g_TexScroll_1",     "g_TexScroll_2",          "g_AmbientColor", "g_ShadeType",
};

// Standard model, normal model, standard translucent, with vertex colours,
// vertex colours translucent, additive and subtractive.
const char* const kBuiltinMaterialKindNames[kBuiltinMaterialKindCount] = {
    "\x95W\x8F\x80\x83\x82\x83"
    "f\x83\x8B.mtd",
    "\x92\xCA\x8F\xED\x83\x82\x83"
    "f\x83\x8B.mtd",
    "\x95W\x8F\x80\x83\x82\x83"
    "f\x83\x8B_\x94\xBC\x93\xA7\x96\xBE.mtd",
    "\x92\xB8\x93_\x83J\x83\x89\x81[\x95t\x82\xAB.mtd",
    "\x92\xB8\x93_\x83J\x83\x89\x81[\x95t\x82\xAB_\x94\xBC\x93\xA7\x96\xBE.mtd",
    "\x92\xB8\x93_\x83J\x83\x89\x81[\x95t\x82\xAB_\x89\xC1\x8EZ.mtd",
    "\x92\xB8\x93_\x83J\x83\x89\x81[\x95t\x82\xAB_\x8C\xB8\x8EZ.mtd",
};
// Entry i belongs to name i above, so the two arrays must be changed together. Both translucent
// names, at 2 and 4, have blend 8.
const int32_t kBuiltinMaterialKindBlends[kBuiltinMaterialKindCount] = {6, 6, 8, 6, 8, 9, 10};

namespace {
CMaterialManager* s_materialManager = nullptr;

uint8_t ClampByte(float value)
{
    // The negated test also catches NaN, which a plain value <= 0 would let through to the cast.
    // Converting NaN or an out-of-range float to an integer is undefined in C++.
    if (!(value > 0))
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<uint8_t>(value);
}
}  // namespace

uint32_t PackColour(float r, float g, float b, float a)
{
    // Red is the low byte and alpha the top one: 128, 128, 128, 256 gives 0xFF808080, as 256 is
    // clamped to 255.
    return uint32_t(ClampByte(r)) | uint32_t(ClampByte(g)) << 8 | uint32_t(ClampByte(b)) << 16 |
           uint32_t(ClampByte(a)) << 24;
}

uint32_t ModulateColour(uint32_t a, uint32_t b)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // The shift by 7 makes 128 the neutral factor: 200 * 128 >> 7 is 200 again. Larger factors
        // brighten, and 255 * 255 >> 7 is 508, so the result is clamped before it can spill into
        // the next channel.
        uint32_t channel = ((a >> shift & 0xFF) * (b >> shift & 0xFF)) >> 7;
        result |= (channel > 255 ? 255 : channel) << shift;
    }
    return result;
}

// Filling with 0xFF bytes makes each signed slot read as -1, which GetParameter takes as absent.
CMaterialKind::CMaterialKind(HeapId heapId) : heap(heapId) { std::memset(slots, -1, sizeof(slots)); }

void CMaterialKind::SetupOpaque(const CMaterialParamNameMap& names) { SetupBlended(names, kBlendOpaque); }

void CMaterialKind::SetupBlended(const CMaterialParamNameMap&, int32_t blend)
{
    hasBlend = 1;
    blendIndex = blend;
    // The colour channels are at 128, the neutral factor of ModulateColour, while alpha ends up at
    // 255.
    diffuseColour = PackColour(128, 128, 128, 256);
    hasDiffuse = 1;
    ambientColour = PackColour(128, 128, 128, 256);
    hasAmbient = 1;
    fourthFlag = 1;
    intensity = 1.0f;
}

int32_t CMaterialKind::GetParameter(int32_t slot, float*) const
{
    // No material definition file is read: no kind carries a table.
    if (parameters == nullptr || slot < 0 || slot >= kMaterialParamCount || slots[slot] < 0)
        return 0;
    return 0;
}

int32_t CMaterialRegistry::LowerBound(const char* name) const
{
    // Finds the first index whose name is not below the one given, or m_count when all are below.
    // With a, c, e stored and d asked for, mid 1 (c) moves low to 2, mid 2 (e) moves high to 2,
    // and the result is 2, where d would be inserted.
    int32_t low = 0, high = m_count;
    while (low < high) {
        int32_t mid = (low + high) / 2;
        if (std::strcmp(m_entries[mid].name.Data(), name) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// Returns the kind that the table does not hold afterwards, or null. That is the replaced kind
// when inserted is true, and the new kind itself when the table is full and inserted is false.
CMaterialKind* CMaterialRegistry::Insert(const char* name, CMaterialKind* kind, bool* inserted)
{
    *inserted = false;
    int32_t at = LowerBound(name);
    if (at < m_count && std::strcmp(m_entries[at].name.Data(), name) == 0) {
        CMaterialKind* previous = m_entries[at].kind;
        m_entries[at].kind = kind;
        *inserted = true;
        // Registering the same kind again under its name must not hand it back, since RegisterKind
        // would delete an object the table still points to.
        return previous == kind ? nullptr : previous;
    }
    // Tested after the name search, so a full table still accepts a replacement for a name it
    // holds.
    if (IsFull())
        return kind;
    // Moves from the end downwards, so each entry is copied up before it is overwritten.
    for (int32_t i = m_count; i > at; --i) {
        m_entries[i].name.Assign(m_entries[i - 1].name);
        m_entries[i].kind = m_entries[i - 1].kind;
    }
    m_entries[at].name.Assign(name);
    m_entries[at].kind = kind;
    ++m_count;
    *inserted = true;
    return nullptr;
}

CMaterialKind* CMaterialRegistry::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    int32_t at = LowerBound(name);
    if (at < m_count && std::strcmp(m_entries[at].name.Data(), name) == 0)
        return m_entries[at].kind;
    return nullptr;
}

CMaterialManager::~CMaterialManager()
{
    if (m_registry == nullptr)
        return;
    // The kinds go first, because their pointers are reached through the registry.
    for (int32_t i = 0; i < m_registry->Size(); ++i)
        DeleteInHeap(m_registry->At(i).kind);
    DeleteInHeap(m_registry);
}

bool CMaterialManager::RegisterBuiltinKinds(const CMaterialParamNameMap& names)
{
    if (m_registry == nullptr)
        m_registry = NewInHeap<CMaterialRegistry>(m_heap);
    if (m_registry == nullptr)
        return false;
    for (int32_t i = 0; i < kBuiltinMaterialKindCount; ++i) {
        CMaterialKind* kind = NewInHeap<CMaterialKind>(m_heap, m_heap);
        // A kind that cannot be allocated is skipped, so a true result means that the registry
        // exists, not that every name is in it.
        if (kind == nullptr)
            continue;
        if (kBuiltinMaterialKindBlends[i] == kBlendOpaque)
            kind->SetupOpaque(names);
        else
            kind->SetupBlended(names, kBuiltinMaterialKindBlends[i]);
        if (RegisterKind(kBuiltinMaterialKindNames[i], kind) == 0)
            DeleteInHeap(kind);
    }
    return true;
}

int32_t CMaterialManager::RegisterKind(const char* name, CMaterialKind* kind)
{
    if (m_registry == nullptr || name == nullptr)
        return 0;
    bool inserted = false;
    CMaterialKind* dropped = m_registry->Insert(name, kind, &inserted);
    if (!inserted)
        return 0;
    // The kind a name used to hold would otherwise outlive every lookup.
    DeleteInHeap(dropped);
    return 1;
}

CMaterialKind* CMaterialManager::FindKind(const char* name) const
{
    return m_registry != nullptr ? m_registry->Find(name) : nullptr;
}

CMaterialManager* CreateMaterialManager(HeapId heap)
{
    // Later calls return the existing manager and ignore their heap argument. When allocation
    // fails the pointer stays null, and the next call tries again.
    if (s_materialManager == nullptr)
        s_materialManager = NewInHeap<CMaterialManager>(heap, heap);
    return s_materialManager;
}

void DestroyMaterialManager()
{
    DeleteInHeap(s_materialManager);
    s_materialManager = nullptr;
}

CMaterialManager* GetMaterialManager() { return s_materialManager; }
