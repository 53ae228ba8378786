#pragma once

// The four numbered fade layers. What the graphics system needs of it at
// start-up and shutdown; the layers come with the screen fades.
class CFadeSet
{
public:
  void Update(float dt);
  void Draw();
};

// Made on the game-resource heap; returns the existing set when there is one,
// null when the allocation fails.
CFadeSet* CreateFadeSet();
void DestroyFadeSet();
CFadeSet* GetFadeSet();
