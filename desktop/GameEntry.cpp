// The desktop runs the game's own application, with the desktop host started
// beside it in an embedded JVM when one is installed.
#include <memory>

#include "GameEntry.h"
#include "app/GameApplication.h"
#include "bridges/DesktopHost.h"
#include "engine/base/Log.h"

std::unique_ptr<engine::Application> createGameApplication() {
#if defined(__SANITIZE_ADDRESS__)
  // The Java VM does not run under the address sanitizer.
  playWithoutDesktopHost("sanitizer build: no desktop host");
#else
  // Starts on a thread of its own: the first frame does not wait for it.
  startDesktopHostAsync(defaultDesktopHostJar());
#endif
  return std::unique_ptr<engine::Application>(gameStartup());
}
