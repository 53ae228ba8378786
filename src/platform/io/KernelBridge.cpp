/*
 * Passes the file I/O module's two callback requests on to the kernel layer, dropping their
 * results.
 */
#include "platform/io/IoInternal.h"

#include "platform/kernel/Callback.h"

namespace plat::io {

void RunThreadCallbacks() { CheckCallbacks(); }

void NotifyKernelCallback(int32_t callbackId, int32_t argument)
{
    NotifyCallback(callbackId, static_cast<uint32_t>(argument));
}

}  // namespace plat::io
