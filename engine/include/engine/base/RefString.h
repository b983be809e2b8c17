#pragma once
// A text as a reference-counted object: the payload of notifications and
// other places that hand a Ref* around.
//
//     NotificationCenter::getInstance()->postNotification("ShotScreenEvent", RefString::create("Yes"));
//     if (auto* text = dynamic_cast<RefString*>(object)) use(text->getString());

#include <string>

#include "engine/base/Ref.h"

namespace engine {

class RefString : public Ref {
 public:
  static RefString* create(const std::string& text) { return createObject<RefString>(text); }
  bool init(const std::string& text) {
    _text = text;
    return true;
  }
  const std::string& getString() const { return _text; }

 private:
  std::string _text;
};

}  // namespace engine
