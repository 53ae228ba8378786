#pragma once

class CRacerServices;

// Puts the racers into the characters' library (or, with false, takes them
// out again): the race's services that the racers' records and the
// characters' condition kinds read, the controllers of kinds 7 to 9, the
// action kinds 201 to 226 and the race mode's spawn. The game installs them
// at start-up; without them the race mode makes no characters.
void InstallRacers(bool on);

// The services InstallRacers puts in.
const CRacerServices& GetRaceRacerServices();
