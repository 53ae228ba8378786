#pragma once

class CMsbMap;

// The AI of a village map area, as the map area scene drives it. The scene
// makes the manager (`CAiManager::Create`) with its other world services and
// destroys it at the end; between those, in the scene's order:
//   AiVillageMapBegin after the characters are spawned into the map,
//   AiVillageMapUpdate once a frame after the characters' update,
//   AiVillageMapEnd in the teardown (after the characters are destroyed).

// Makes the route graph anew over the map's nodes, routes and places, then
// sets the manager up for the map area and starts it: every character but
// the local player gets an agent with an actor brain. The graph stays unbuilt until the map's event script enables
// its route ids. Without a manager only the graph is prepared. The map must
// outlive the last update and rebuild; AiVillageMapEnd does not read it.
void AiVillageMapBegin(const CMsbMap* map);

// One frame of the manager: every agent with dt.
void AiVillageMapUpdate(float dt);

// Shuts the manager down (agents, facade, programs) and destroys the route
// graph. The manager itself stays for the scene to destroy.
void AiVillageMapEnd();
