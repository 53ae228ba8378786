#pragma once

#include <cstdint>

// The AI's view of the quest field, answered by the stage camera: installed
// while a quest field runs, removed with it.
void InstallQuestAiField();
void RemoveQuestAiField();

// The camera's range test of an x between the visible bounds: test 1 widens
// them by 6 units on each side, test 2 takes them as they are; others fail.
bool QuestRangeTest(int32_t test, float left, float right, float x);
