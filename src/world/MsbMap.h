#pragma once

#include <cstdint>

#include "world/MsbEntry.h"

enum EMsbSection : int32_t {
    kMsbSectionModel,
    kMsbSectionEvent,
    kMsbSectionPoint,
    kMsbSectionParts,
    kMsbSectionRoute,
    kMsbSectionTree,
    kMsbSectionLayer,
    kMsbSectionCount
};

constexpr int32_t kMsbModelTypes = 5;
constexpr int32_t kMsbEventTypes = 7;
constexpr int32_t kMsbPointTypes = 22;
constexpr int32_t kMsbPartTypes = 13;
constexpr int32_t kMsbLayerTypes = 5;
// Sections a chain may hold, known or not.
constexpr int32_t kMsbMaxSections = 64;

// The read-only view of one loaded map file. The image is never changed:
// offsets are resolved and rotations turned from degrees into radians on
// access, so entries that share bytes cannot corrupt one another. Attach
// checks the whole image first (the section chain, every count, offset, name
// and the data each entry's type reads, that entries of one type stand
// together, finite rotations) and refuses it with one line on stderr.
class CMsbMap
{
public:
    // False for null or empty data or an image that fails the checks (then
    // every answer is 0 or null). The image must outlive the map.
    bool Attach(const uint8_t* data, uint32_t size);
    bool IsAttached() const { return m_image != nullptr; }

    int32_t GetModelCount(int32_t type) const;
    int32_t GetEventCount(int32_t type) const;
    int32_t GetPointCount(int32_t type) const;
    int32_t GetPartCount(int32_t type) const;
    int32_t GetLayerCount(int32_t type) const;

    // The i-th entry of a type; null for a type or index out of range. Events,
    // points and parts also pass the layer test.
    MsbModelEntry GetModel(int32_t type, int32_t i) const;
    MsbEventEntry GetEvent(int32_t type, int32_t i) const;
    MsbPointEntry GetPointOfType(int32_t type, int32_t i) const;
    MsbPartEntry GetPartOfType(int32_t type, int32_t i) const;
    MsbLayerEntry GetLayerOfType(int32_t type, int32_t i) const;

    // Entries by their slot in the section's table, whatever their type, as
    // indices from map data name them: null out of range or without the
    // section. Points and routes pass the layer test.
    MsbModelEntry GetModelByIndex(int32_t index) const;
    MsbPointEntry GetPoint(int32_t index) const;
    MsbRouteEntry GetRoute(int32_t index) const;
    MsbLayerEntry GetLayerByIndex(int32_t index) const;
    // Entries in the table of a section (0 without it).
    int32_t GetSectionEntryCount(EMsbSection section) const;

    // The first part of type 6 (8) in list order whose type data starts with
    // id; parts without type data are passed over. No layer test.
    MsbPartEntry FindType6PartById(int32_t id) const;
    MsbPartEntry FindType8PartById(int32_t id) const;

    bool PassesLayers(int32_t layerA, int32_t layerB) const;

    int32_t GetMapNumber() const { return m_mapNumber; }
    void SetMapNumber(int32_t number) { m_mapNumber = number; }
    int32_t GetLayerFilterA() const { return m_layerA; }
    int32_t GetLayerFilterB() const { return m_layerB; }
    void SetLayerFilters(int32_t layerA, int32_t layerB)
    {
        m_layerA = layerA;
        m_layerB = layerB;
    }

private:
    struct TypeList
    {
        int32_t count = 0;
        int32_t firstSlot = 0;
    };
    struct Section
    {
        uint32_t headerOffset = 0;
        int32_t entryCount = 0;  // N - 1
        bool present = false;
    };

    const uint8_t* EntryAt(EMsbSection section, int32_t slot) const;
    const uint8_t* TypedEntry(EMsbSection section, const TypeList* lists, int32_t typeCount, int32_t type,
                              int32_t i) const;
    MsbPartEntry FindPartById(int32_t type, int32_t id) const;

    const uint8_t* m_image = nullptr;
    uint32_t m_size = 0;
    Section m_sections[kMsbSectionCount];
    TypeList m_models[kMsbModelTypes];
    TypeList m_events[kMsbEventTypes];
    TypeList m_points[kMsbPointTypes];
    TypeList m_parts[kMsbPartTypes];
    TypeList m_layers[kMsbLayerTypes];
    int32_t m_mapNumber = -1;
    int32_t m_layerA = -1;
    int32_t m_layerB = -1;
};
