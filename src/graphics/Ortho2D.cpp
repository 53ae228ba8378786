#include "graphics/Ortho2D.h"

#include "platform/display/GeList.h"

int32_t BeginOrtho2D(int32_t, float nearZ, float farZ)
{
    plat::GumMatrixMode(plat::kGuView);
    plat::GumPushMatrix();
    plat::GumLoadIdentity();
    plat::GumMatrixMode(plat::kGuProjection);
    plat::GumPushMatrix();
    plat::GumLoadIdentity();
    plat::GumOrtho(0, 480, 272, 0, -nearZ, -farZ);
    plat::GumMatrixMode(plat::kGuModel);
    plat::GumLoadIdentity();
    // The model too: 2D strips drawn without a matrix update would otherwise
    // go through the world matrix the last 3D draw left.
    plat::GumUpdateMatrix();
    return 1;
}

void EndOrtho2D()
{
    plat::GumMatrixMode(plat::kGuProjection);
    plat::GumPopMatrix();
    plat::GumMatrixMode(plat::kGuView);
    plat::GumPopMatrix();
    plat::GumUpdateMatrix();
    plat::GumMatrixMode(plat::kGuModel);
}
