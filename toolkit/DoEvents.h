#pragma once
// DoEvents: lets the events already waiting run (repaints, timers, deferred calls) before
// the code goes on. Inside a command the user's clicks and keys are better left queued
// until the command is done, so that a second command cannot start in the middle of the
// first; that is what UserInput::Excluded is for.

namespace tk {

enum class UserInput { Processed, Excluded };

void DoEvents(UserInput input = UserInput::Processed);

} // namespace tk
