#pragma once

#include "graphics/MathTypes.h"

class CMsbMap;

// Stands in for the map's camera regions until they are specified: a map
// has none, so a check changes nothing.
class CCameraRegionSet
{
public:
    static void Check(const CMsbMap*, const Vector4&) {}
};
