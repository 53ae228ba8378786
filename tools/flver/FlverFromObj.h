#pragma once

#include "flver/FlverWriter.h"

#include <string>

// Builds a FLVER description from a Wavefront OBJ/MTL model and a sidecar
// text, one statement a line ('#' starts a comment):
//   bone NAME PARENT|- tx ty tz rx ry rz sx sy sz   (radians; parents first)
//   kind MATERIAL NAME                  one of the seven built-in kind names
//   layout MATERIAL POSITION NORMAL UV COLOUR WEIGHTS
//       position float|short|byte; normal and uv none|float|short|byte;
//       colour none|8888|4444; weights none|byte|float
//   group GROUP KEY=VALUE...            for the OBJ group (o or g) GROUP:
//       bone=NAME                       rigid, modelled in that bone's space
//       skin=BONE0,BONE1,AXIS,LOW,HIGH  skinned over two bones, BONE1's weight
//                                       rising from 0 at LOW to 1 at HIGH on
//                                       AXIS (x, y or z)
//       primitive=list|strip|fan (strips and fans: one a face), indexed=0|1,
//       cull=0|1|2, alpha=A (the vertex colours' alpha, 0..1)
//   chunked 0|1                         draw every mesh from its chunks (one
//                                       a face for strips and fans)
//   dummy REFERENCE BONE x y z fx fy fz ux uy uz
// A material's texture is its map_Kd, its path written with backslashes.
bool BuildFlverFromObj(const std::string& objPath, const std::string& sidecarPath, FlverModelDesc* model,
                       std::string* error);
