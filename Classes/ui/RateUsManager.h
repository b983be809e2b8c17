#pragma once
// The rate-us prompt: a dimmed full-screen overlay with a picture and two
// buttons, sure and not now, on top of whatever scene is running. Sure asks
// the host for the store's rating page. Nothing is counted or stored: the
// prompt shows every time it is asked for.
//
//     RateUsManager::getInstance()->showRateUs();
//     RateUsManager::getInstance()->resultCallback = [](int sure) { ... };

#include <functional>

#include "app/SingleTon.h"

namespace engine {
class Node;
}

class RateUsManager : public SingleTon<RateUsManager> {
 public:
  // Above everything else on the scene.
  static constexpr int kPromptZOrder = 2147483647;

  // Called with 1 after sure and with 0 after not now; cleared by every
  // showRateUs, so the caller assigns it right after.
  std::function<void(int)> resultCallback;

  virtual ~RateUsManager() = default;

  // Puts a new prompt on the running scene (nothing, with a log line, when
  // no scene runs).
  void showRateUs();

 private:
  void _answer(engine::Node* root, int result);
};
