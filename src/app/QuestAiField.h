#pragma once

#include <cstdint>

// The AI's view of the quest field, answered by the stage camera: installed
// while a quest field runs, removed with it.
void InstallQuestAiField();
void RemoveQuestAiField();

class CGameCameraControl;

// The stage camera's numbered range tests of an x on the stage plane, where
// the view projection keeps x: 0 the screen distance from the camera within
// the view's half width and its margins, 1 the visible range widened by 6
// units on each side, 2 the plain view; others fail.
bool QuestRangeTest(const CGameCameraControl& control, int32_t test, float x);
// An x outside the plain view moved onto its nearer edge.
float QuestClampToView(const CGameCameraControl& control, float x);
