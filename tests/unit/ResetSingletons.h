#pragma once

#include "app/Keyboard.h"
#include "app/Pad.h"
#include "platform.h"

namespace testutil {

// What lives for the whole run, put back as a fresh start would find it: the recording backend
// (handles, calls, keys, clock, queued random numbers) and the held-frame counters of the
// keyboard and the pad. Every fixture starts with it, so no test sees an earlier one's keys.
inline void ResetSingletons() {
    rec::Reset();
    Keyboard::Instance().Clear();
    Pad::Instance().Clear();
}

}  // namespace testutil
