#include "graphics/GeState.h"

namespace {

constexpr uint8_t kStateCommand[] = {
    0x22, 0x23, 0x00, 0x24, 0x21, 0x1D, 0x20, 0x1F, 0x1C, 0x1E, 0x17,
    0x18, 0x19, 0x1A, 0x1B, 0x25, 0x26, 0x27, 0x28, 0x51, 0x38,
};

void Emit(uint8_t command, uint32_t argument)
{
  plat::GuSendCommand(command, argument & 0xFFFFFF);
}

} // namespace

void SetGeState(plat::GuDrawContext* context, int32_t state, bool on)
{
  if (state < 0 || state > 21)
    return;
  if (state == 2) {
    context->scissorOn = on ? 1 : 0;
    uint32_t start = 0, end;
    if (on) {
      start = uint32_t(context->scissor[1]) << 10 | uint32_t(context->scissor[0]);
      end = uint32_t(context->scissor[3]) << 10 | uint32_t(context->scissor[2]);
    } else {
      end = uint32_t(context->drawHeight - 1) << 10 | uint32_t(context->drawWidth - 1);
    }
    Emit(0xD4, start);
    Emit(0xD5, end);
    Emit(0x15, 0);
    Emit(0x16, end);
    return;
  }
  if (state == 21) {
    context->fragment2x = on ? 1 : 0;
    Emit(0xC9, uint32_t(context->texFunction) | uint32_t(context->texComponent) << 8 |
                   uint32_t(on ? 1 : 0) << 16);
    return;
  }
  Emit(kStateCommand[state], on ? 1 : 0);
}
