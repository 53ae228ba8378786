/*
 * Turns a render state number into engine commands on the list being recorded. The scissor and the
 * doubled fragment colour are built from values in the draw context; the remaining states go
 * through a table of enable commands sent with argument 1 or 0. Every command leaves through Emit,
 * which cuts the argument to 24 bits.
 */
#include "graphics/GeState.h"

#include "platform/display/GeCommands.h"

namespace {

// The enable command of each state; the scissor (2) and the doubled texture
// colour (21) have their own commands.
constexpr uint8_t kStateCommand[] = {
    plat::kGeAlphaTestEnable,   plat::kGeDepthTestEnable,  plat::kGeNop,
    plat::kGeStencilTestEnable, plat::kGeBlendEnable,      plat::kGeCullEnable,
    plat::kGeDitherEnable,      plat::kGeFogEnable,        plat::kGeClipEnable,
    plat::kGeTextureEnable,     plat::kGeLightingEnable,   plat::kGeLight0Enable,
    plat::kGeLight0Enable + 1,  plat::kGeLight0Enable + 2, plat::kGeLight0Enable + 3,
    plat::kGeLineSmoothEnable,  plat::kGePatchCullEnable,  plat::kGeColourTestEnable,
    plat::kGeLogicOpEnable,     plat::kGeReverseNormals,   plat::kGePatchFace,
};
static_assert(sizeof(kStateCommand) == 21);

void Emit(uint8_t command, uint32_t argument) { plat::GuSendCommand(command, argument & 0xFFFFFF); }

}  // namespace

void SetGeState(plat::GuDrawContext* context, int32_t state, bool on)
{
    if (state < 0 || state > 21)
        return;
    if (state == 2) {
        context->scissorOn = on ? 1 : 0;
        uint32_t start = 0, end;
        // A corner is packed as y << 10 | x and the end corner is inclusive: with the scissor off,
        // a 480 by 272 buffer gives 271 << 10 | 479 = 277983, and the start stays 0.
        if (on) {
            start = uint32_t(context->scissor[1]) << 10 | uint32_t(context->scissor[0]);
            end = uint32_t(context->scissor[3]) << 10 | uint32_t(context->scissor[2]);
        } else {
            end = uint32_t(context->drawHeight - 1) << 10 | uint32_t(context->drawWidth - 1);
        }
        Emit(plat::kGeScissorStart, start);
        Emit(plat::kGeScissorEnd, end);
        Emit(plat::kGeRegionStart, 0);
        Emit(plat::kGeRegionEnd, end);
        return;
    }
    if (state == 21) {
        context->fragment2x = on ? 1 : 0;
        Emit(plat::kGeTexFunc,
             uint32_t(context->texFunction) | uint32_t(context->texComponent) << 8 | uint32_t(on ? 1 : 0) << 16);
        return;
    }
    // Only 0, 1 and 3..20 get here, so the index stays inside the 21 entries.
    Emit(kStateCommand[state], on ? 1 : 0);
}
