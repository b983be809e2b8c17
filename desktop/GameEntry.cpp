// The desktop runs the game's own application, with the desktop host started
// beside it in an embedded JVM when one is installed.
#include <memory>

#include "GameEntry.h"
#include "app/GameApplication.h"
#include "bridges/DesktopHost.h"

std::unique_ptr<engine::Application> createGameApplication() {
  // Starts on a thread of its own: the first frame does not wait for it.
  startDesktopHostAsync(defaultDesktopHostJar());
  return std::unique_ptr<engine::Application>(gameStartup());
}
