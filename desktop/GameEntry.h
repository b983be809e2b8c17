#pragma once
#include <memory>

#include "engine/app/Application.h"

// The application object the desktop entry point runs.
std::unique_ptr<engine::Application> createGameApplication();
// The engine demo (--demo).
std::unique_ptr<engine::Application> createDemoApplication();
