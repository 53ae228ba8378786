/*
 * Starts a menu sound through PlaySe, passing 127 as second argument.
 */
#include "menu/MenuSound.h"

#include "sound/SePlayer.h"

int32_t PlayMenuSe(int32_t soundId) { return PlaySe(soundId, 127); }
