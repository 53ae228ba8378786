#pragma once

namespace game {

// The module's entry: records the main thread's id for the parent module,
// runs the game thread (priority 16, stack 0x20000) and waits for its end,
// which in practice never comes: the game ends through the platform's exit.
// Returns 0.
int main();

}  // namespace game
