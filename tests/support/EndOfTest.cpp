// After every test, the objects it handed to the autorelease pool are
// released, as the end of a frame would: a test that made objects without
// running a frame leaves nothing for the leak checker to find at exit.

#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace {

class DrainAutoreleasePool : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::getInstance()->clear(); }
};

struct Installer {
  Installer() { ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAutoreleasePool()); }
} g_installer;

}  // namespace
