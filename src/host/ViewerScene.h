#pragma once

class CBinderFile;

// Steps the host viewers share around what they show.

// Loads the resident parameter binder, where the light and fog rows live, and
// attaches its tables 0 and 1. The binder (null when it cannot be had) is the
// caller's to delete once the tables are no longer read.
CBinderFile* LoadResidentLightTables();

// Holds the scene lights at the time of day and steps them by dt; nothing
// without a light system.
void UpdateSceneLightsAt(float time, float dt);
