#pragma once

namespace plat {

// Masks every floating-point exception of the calling thread, so that no
// floating-point operation traps (division by zero gives infinity, invalid
// operations NaN). The raised-exception flags are cleared too.
void MaskFloatExceptions();

}  // namespace plat
