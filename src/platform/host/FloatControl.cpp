#include "platform/host/FloatControl.h"

#include <cfenv>

namespace plat {

void MaskFloatExceptions()
{
    // Non-stop mode: the environment's traps off, flags cleared.
    std::fenv_t saved;
    std::feholdexcept(&saved);
}

}  // namespace plat
