/*
 * Scopes form a stack per thread through t_scope: each constructor saves the scope it replaces and
 * each destructor restores it. They must therefore end in reverse order, on the thread that made
 * them. The message handler itself is shared by the whole process.
 */
#include "platform/umd/DiscLog.h"

#include <cdio/logging.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace plat::umd {

namespace {

thread_local const CDiscLogScope* t_scope = nullptr;

void LogCdioMessage(cdio_log_level_t level, const char message[])
{
    if (level < CDIO_LOG_WARN || message == nullptr)
        return;
    size_t length = std::strlen(message);
    // The format adds its own line break, so "text\r\n" is cut to "text".
    while (length > 0 && (message[length - 1] == '\n' || message[length - 1] == '\r'))
        --length;
    std::fprintf(stderr, "umd: %s: %.*s\n", t_scope != nullptr ? t_scope->GetImageName().c_str() : "libcdio",
                 static_cast<int>(length), message);
    // The library's own handler stops at a failed assertion, and the code
    // after one relies on that.
    if (level >= CDIO_LOG_ASSERT)
        std::abort();
}

}  // namespace

CDiscLogScope::CDiscLogScope(std::string imageName) : m_imageName(std::move(imageName)), m_outer(t_scope)
{
    static std::once_flag installed;
    std::call_once(installed, [] { cdio_log_set_handler(&LogCdioMessage); });
    t_scope = this;
}

CDiscLogScope::~CDiscLogScope() { t_scope = m_outer; }

}  // namespace plat::umd
