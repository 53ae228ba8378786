#include "platform/io/IoInternal.h"

namespace plat::io {

// Until the kernel's callback queue is linked in, waits run nothing and
// notices go nowhere.
void RunThreadCallbacks() {}

void NotifyKernelCallback(int32_t /*callbackId*/, int32_t /*argument*/) {}

}  // namespace plat::io
