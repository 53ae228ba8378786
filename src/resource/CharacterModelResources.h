#pragma once

#include <cstdint>

class CFlverModelResource;
class CObjModelResource;

// The model binders a character model is assembled from, each with one
// reference for the caller: weapon "wp%04d" of "game:\model\weapon\%s.bnd",
// head "hp%04d" of "game:\model\head\%s.bnd" and body "bp%04d" of
// "game:\model\body\%s.bnd". Null for an id outside 0..9999 or when the
// binder cannot be had. With async the read only starts: the caller polls
// the resource's UpdateLoad.
CObjModelResource* LoadWeaponResource(int32_t id, bool async);
CFlverModelResource* LoadHeadResource(int32_t id, bool async);
CFlverModelResource* LoadBodyResource(int32_t id, bool async);
