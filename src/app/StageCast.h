#pragma once

// The stage's view of the quest field's characters, gauge and tallies:
// installed while a quest field runs, removed with it.
void InstallStageCast();
void RemoveStageCast();
