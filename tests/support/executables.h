#pragma once
// What the end-to-end tests use, in one include: the built programs and the CI guard, processes
// run with a key script, the installations the tests make, and tmux sessions.

#include "support/built_programs.h"
#include "support/installations.h"
#include "support/processes.h"
#include "support/tmux_session.h"
