#include "StopSignals.h"

#include <csignal>
#include <cstdlib>

namespace {
volatile std::sig_atomic_t s_signal = 0;

void noteStopSignal(int signal) { s_signal = signal; }

void catchSignal(int signal) {
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  // One clean end is asked for; a second signal ends the process at once,
  // should the clean end hang.
  action.sa_flags = SA_RESETHAND;
  sigaction(signal, &action, nullptr);
}
}  // namespace

void catchStopSignals() {
  // SDL keeps its hands off the signals altogether.
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
  catchSignal(SIGTERM);
  catchSignal(SIGINT);
}

int stopSignal() { return s_signal; }

const char* stopSignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    default: return "a signal";
  }
}
