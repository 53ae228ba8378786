/*
 * Gives menu code an inline call for each sound effect it uses. The calls all end in PlayMenuSe
 * with an id and pass its handle back, so a change there reaches every menu sound. Some are named
 * after an event, the others after the id they pass.
 */
#pragma once

#include <cstdint>

// The menu sound effects: one-shot plays at full volume. Each answers the
// sound-effect handle.
int32_t PlayMenuSe(int32_t soundId);
// Shares id 6 with the page sound, so cursor moves and page turns sound alike; separate names let
// either be changed alone.
inline int32_t PlayMenuSeCursor() { return PlayMenuSe(6); }
inline int32_t PlayMenuSePage() { return PlayMenuSe(6); }
// The same id as PlayMenuSeDecide2.
inline int32_t PlayMenuSeDecide() { return PlayMenuSe(3); }
inline int32_t PlayMenuSeDecide2() { return PlayMenuSe(3); }
inline int32_t PlayMenuSeCancel() { return PlayMenuSe(4); }
inline int32_t PlayMenuSe1() { return PlayMenuSe(1); }
inline int32_t PlayMenuSe2() { return PlayMenuSe(2); }
inline int32_t PlayMenuSe5() { return PlayMenuSe(5); }
// The party panel plays this for a choice its ready state doesn't allow for, such as the first bar
// in mode 1 before m_allReady is set.
inline int32_t PlayMenuSe7() { return PlayMenuSe(7); }
inline int32_t PlayMenuSe8() { return PlayMenuSe(8); }
inline int32_t PlayMenuSe9() { return PlayMenuSe(9); }
inline int32_t PlayMenuSe10() { return PlayMenuSe(10); }
inline int32_t PlayMenuSe11() { return PlayMenuSe(11); }
inline int32_t PlayMenuSe13() { return PlayMenuSe(13); }
inline int32_t PlayMenuSe14() { return PlayMenuSe(14); }
inline int32_t PlayMenuSe15() { return PlayMenuSe(15); }
inline int32_t PlayMenuSe17() { return PlayMenuSe(17); }
inline int32_t PlayMenuSe22() { return PlayMenuSe(22); }
inline int32_t PlayMenuSe23() { return PlayMenuSe(23); }
inline int32_t PlayMenuSe191() { return PlayMenuSe(191); }
inline int32_t PlayMenuSe199() { return PlayMenuSe(199); }
inline int32_t PlayMenuSe200() { return PlayMenuSe(200); }
inline int32_t PlayMenuSe201() { return PlayMenuSe(201); }
inline int32_t PlayMenuSe203() { return PlayMenuSe(203); }
inline int32_t PlayMenuSe204() { return PlayMenuSe(204); }
inline int32_t PlayMenuSe233() { return PlayMenuSe(233); }
inline int32_t PlayMenuSe317() { return PlayMenuSe(317); }
inline int32_t PlayMenuSe1516() { return PlayMenuSe(1516); }
// The media install screen's progress sounds: 1700 + n.
inline int32_t PlayMenuSeIndexed(int32_t n) { return PlayMenuSe(1700 + n); }
