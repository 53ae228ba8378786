#pragma once

#include <cstdint>

// What a CThread runs: Run is called with the thread's user argument for as
// long as the thread is not asked to stop; HandleEvent receives each record of
// the thread's event queue before the next Run (a record's payload may be split
// in two pieces where it wraps round its ring; piece 2 is null when count 2 is 0).
class CRunnable
{
public:
    virtual ~CRunnable() = default;
    virtual void Run(void* argument) = 0;
    virtual void HandleEvent(uint32_t /*id*/, const uint32_t* /*piece1*/, uint32_t /*count1*/,
                             const uint32_t* /*piece2*/, uint32_t /*count2*/)
    {
    }
};
