#pragma once

// Points the game models' services at the FLVER and weapon model caches,
// the coat rows (table 12) and the job rows (table 82); each lookup asks
// the cache or table that exists at the time of the call.
void InstallGameModelServices();
void RemoveGameModelServices();
