/*
 * Drives the back key through the test app and counts on stub nodes who receives it: of several
 * receivers the one added last gets it, and only on release. The test walks one shared delegate
 * list from its first entry to empty, so each step relies on the entries the step before left.
 */
#include <gtest/gtest.h>

#include "TestApp.h"
#include "app/KeypadDispatchCenter.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
struct BackReceiver : Node, KeypadDelegate {
  int backs = 0;
  static BackReceiver* make() { return createObject<BackReceiver>(); }
  void onKeyBackClicked() override { ++backs; }
};
struct NotAReceiver : Node {};
}  // namespace

TEST(KeypadDispatch, OnlyTheLastReceiverGetsTheKeyOnRelease) {
  testing_support::TestApp app;
  app.director()->runWithScene(Scene::create());
  app.tick();
  auto* center = KeypadDispatchCenter::getInstance();
  RefPtr<BackReceiver> first = BackReceiver::make();
  RefPtr<BackReceiver> last = BackReceiver::make();
  RefPtr<NotAReceiver> other = createObject<NotAReceiver>();
  center->addDelegate(first);
  center->addDelegate(last);
  app.pressKey(kKeyCodeBack);
  EXPECT_EQ(last->backs, 0) << "acts on release";
  app.releaseKey(kKeyCodeBack);
  EXPECT_EQ(last->backs, 1);
  EXPECT_EQ(first->backs, 0);
  app.releaseKey(kKeyCodeMenu);  // other keys only log
  EXPECT_EQ(last->backs, 1);

  // Entries that are no receivers are skipped.
  center->addDelegate(other);
  // The list now ends with a node that is no KeypadDelegate, so the dispatch has to pass over it
  // to reach last.
  app.back();
  EXPECT_EQ(last->backs, 2);

  // Removing what was never added changes nothing; one removal of a twice-added entry leaves one.
  size_t before = center->getDelegates().size();
  RefPtr<BackReceiver> stranger = BackReceiver::make();
  center->removeDelegate(stranger);
  EXPECT_EQ(center->getDelegates().size(), before);
  center->addDelegate(first);
  // The entries are now first, last, other, first. Three removals leave a single first, which then
  // becomes the last receiver.
  center->removeDelegate(other);
  center->removeDelegate(last);
  center->removeDelegate(first);
  app.back();
  EXPECT_EQ(first->backs, 1);
  center->removeDelegate(first);
  EXPECT_TRUE(center->getDelegates().empty());
  EXPECT_TRUE(app.log().contains("添加返回键监听事件"));
  EXPECT_TRUE(app.log().contains("释放监听"));
}
