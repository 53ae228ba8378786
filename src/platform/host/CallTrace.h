#pragma once

// Pieces whose effect shows nowhere on this host (sound, shared play) and
// steps whose order matters report each call here, so a test can see the
// order in which start-up and the frame reach them. Nothing happens while no
// trace is set. Header only: any library may report.
namespace plat {

using CallTraceFn = void (*)(const char* call, void* user);

inline CallTraceFn g_callTraceFn = nullptr;
inline void* g_callTraceUser = nullptr;

// fn null switches the trace off.
inline void SetCallTrace(CallTraceFn fn, void* user)
{
    g_callTraceFn = fn;
    g_callTraceUser = user;
}

inline void TraceCall(const char* call)
{
    if (g_callTraceFn != nullptr)
        g_callTraceFn(call, g_callTraceUser);
}

}  // namespace plat
