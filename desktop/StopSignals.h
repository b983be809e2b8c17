#pragma once
// SIGTERM (a session ending, `timeout`, `kill`) and SIGINT (Ctrl-C) end the
// game the way closing its window does. The handler only notes the signal;
// the frame loop ends the game at its next frame.

// Installs the handlers. Call before anything starts SDL: SDL leaves a
// handler that is already there in place, and its own would only queue a
// quit event that a headless game never reads.
void catchStopSignals();

// The signal that asked the game to end, or 0.
int stopSignal();

// "SIGTERM", "SIGINT".
const char* stopSignalName(int signal);
