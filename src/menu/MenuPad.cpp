#include "menu/MenuPad.h"

namespace menupad {
namespace {

RepeatReader g_reader = nullptr;

}  // namespace

void SetRepeatReader(RepeatReader reader) { g_reader = reader; }

uint32_t GetRepeat() { return g_reader != nullptr ? g_reader() : 0; }

}  // namespace menupad
