#pragma once

// What some talk choices of the village residents do, standing in for the
// field interaction until it is built: only their single-play paths, with
// no characters in the field and no village event player.

// Choice 5: opens the kitchen (flag 51, UI value 71 := 0).
void TalkChoiceProduction();
// Choice 19: requests the pig race 9777 (in shared play through the
// transfer request, unless a countdown is pending).
void TalkChoicePigRace();
