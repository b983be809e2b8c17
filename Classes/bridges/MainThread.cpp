/*
 * Hands a function to the engine's scheduler, to be run on the main thread.
 */
#include "bridges/MainThread.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

void postToMainThread(std::function<void()> function) {
  engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}
