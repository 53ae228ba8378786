#pragma once

#include "mqb/MqbWriter.h"

#include <string>
#include <vector>

// A readable source of scene descriptions, one record a line ('#' starts a
// comment), written by the MQB writer:
//
//   version N                                  (145 when not given)
//   scene NAME
//   resource NAME kind=K [index=I] [parent=RESOURCE] [path=PATH]
//   cut NAME first=F last=L
//   binding NAME [redirect=BINDING] [cast=ITEMS]
//   track BINDING resource=RESOURCE start=S frames=N [local=L] [looplength=L]
//         [loop=clamp|wrap|run] [parent=BINDING] [multichannel]
//   key TIME [t=x,y,z] [tin=x,y,z] [tout=x,y,z] [r=x,y,z] [rin=..] [rout=..]
//            [s=x,y,z] [sin=..] [sout=..]       (a transform key, radians)
//   target TIME ...                            (a camera target key, as key)
//   float TIME VALUE [in=V] [out=V]
//   noise TYPE [flags=N] [start=T] [end=T] [seed=N] [frequency=F]
//         [persistence=F] [fadein=T] [fadeout=T] [amplitude=x,y,z]
//   amplitude TIME a=x,y,z [in=x,y,z] [out=x,y,z]   (a key of the last noise)
//   param NAME int V | uint V | float V | text TEXT | block ITEMS
//
// A param belongs to the last scene, resource, cut, binding or track line
// before it (a track's first parameter is its data block). A binding's cast
// record is its first parameter, a block of at least 16 bytes. ITEMS are
// comma-separated s32:N, u32:N, s16:N, u8:N or f32:X. Keys, target keys,
// float keys and noise channels belong to the last track; the tracks of a
// cut are listed in their lines' order, each in its binding's list. Names
// of resources and bindings are looked up among those given before (the
// bindings of the same cut); an unknown one is refused, as are a cast block
// under 16 bytes, a line without its fields, a number that does not read
// whole and an unknown field.
namespace mqbw {

bool ParseText(const std::string& source, File* out, std::string* error);
bool WriteFromText(const std::string& source, std::vector<uint8_t>* image, std::string* error);
bool WriteFromFile(const std::string& path, std::vector<uint8_t>* image, std::string* error);

}  // namespace mqbw
