#include "bridges/MainThread.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"

void postToMainThread(std::function<void()> function) {
  engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(function));
}
