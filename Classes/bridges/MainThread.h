#pragma once
// Host events arrive on the host's threads; they reach game objects only
// through the engine's main thread, on its next frame.

#include <functional>

// Thread-safe. The function must own copies of everything it uses.
void postToMainThread(std::function<void()> function);
