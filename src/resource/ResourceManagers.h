#pragma once

#include <cstdint>

class CResourceManager;

// One row of the managers made at start-up, in creation order. Rows with a
// manager get buckets after Create and give them back before Destroy; the
// three tables (messages, parameter tables, parameter files) run their own
// create and destroy.
struct ResourceManagerRow
{
    const char* name;
    void (*create)();
    void (*destroy)();
    // The row's manager, null for the tables or before Create.
    CResourceManager* (*manager)();
    // The row's object exists.
    bool (*exists)();
};

constexpr int32_t kResourceManagerRowCount = 18;

// The rows in creation order.
const ResourceManagerRow* GetResourceManagerRows();

// Creates every row in order, each manager with its buckets. A manager whose
// buckets cannot be had stays without them (its lookups then fail).
void CreateResourceManagers();
// The rows in reverse order: buckets freed, then destroyed. Entries still
// referenced are not destroyed. Rows that do not exist are skipped.
void DestroyResourceManagers();
