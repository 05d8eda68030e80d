// Platform: what every part of the runtime stands on — the game clock, the
// seedable random generator, the debug log, the trace and the math helpers
// the game's rules are written in. No SDL, no GL, no I/O beyond the trace file.
#pragma once
#include "engine/platform/clock.h"
#include "engine/platform/debug_log.h"
#include "engine/platform/game_math.h"
#include "engine/platform/random.h"
#include "engine/platform/trace.h"
