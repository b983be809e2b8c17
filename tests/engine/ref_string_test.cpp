// A text as a reference-counted object, told apart from other payloads.

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/base/RefString.h"
#include "engine/platform/Image.h"

using namespace engine;

TEST(RefString, HoldsItsTextAndIsToldApart) {
  RefPtr<RefString> text(RefString::create("Yes"));
  EXPECT_EQ(text->getString(), "Yes");
  EXPECT_EQ(text->getReferenceCount(), 2u);  // the pool's and ours
  Ref* payload = text.get();
  EXPECT_NE(dynamic_cast<RefString*>(payload), nullptr);
  RefPtr<Image> image(new Image());
  image->release();
  EXPECT_EQ(dynamic_cast<RefString*>(static_cast<Ref*>(image.get())), nullptr);
  AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(text->getReferenceCount(), 1u);
}
