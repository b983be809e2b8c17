// Per-owner release of armature exports and textures from the engine's caches.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "app/MemoryManager.h"
#include "engine/armature/Armature.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Registers export and texture paths with a MemoryManager under owner names, cleans one owner at a
// time, and then checks the log and the engine's two caches. The caches are process-wide
// singletons, while the manager is local to the test and holds only lists of paths. Loading and
// registering are therefore separate steps, and the test does both before it cleans.
const char* const kExport = "loading/loadingletter.ExportJson";
const char* const kPicture = "content/make/normal/make1/sausage2.png";
const char* const kOtherPicture = "content/make/normal/make1/sausage3.png";

// Keeps the order and the repeats of the log, so comparing the result with a whole vector checks
// sequence and count as well as text.
std::vector<std::string> linesWith(TestApp& app, const std::string& text) {
  std::vector<std::string> out;
  for (const auto& line : app.log().lines())
    if (line.find(text) != std::string::npos) out.push_back(line);
  return out;
}

TEST(MemoryManagerTest, CleanReleasesAnOwnersEntriesInOrder) {
  TestApp app;
  MemoryManager memory;
  auto* data = ArmatureDataManager::getInstance();
  ASSERT_TRUE(data->addArmatureFileInfo("loading/loadingletter0.png", "loading/loadingletter0.plist", kExport));
  ASSERT_NE(TextureCache::getInstance()->addImage(kPicture), nullptr);
  ASSERT_NE(TextureCache::getInstance()->addImage(kOtherPicture), nullptr);

  memory.addArmaturePath(kExport, "oven");
  // A path that was never loaded is listed all the same, and its remove line below reports the
  // registration, not that anything was freed.
  memory.addArmaturePath("kit/never-loaded.ExportJson", "oven");
  memory.addArmaturePath(kExport, "oven");  // twice: released twice
  memory.addTexturePath(kPicture, "oven");
  memory.addTexturePath(kOtherPicture, "fridge");
  EXPECT_EQ(memory.armatureFiles["oven"].asValueVector().size(), 3u);

  app.log().clear();
  memory.clean("oven");
  // Exports come first, in the order they were registered, and the textures follow.
  EXPECT_EQ(linesWith(app, "====remove"),
            (std::vector<std::string>{"====remove Armature Data loading/loadingletter.ExportJson",
                                      "====remove Armature Data kit/never-loaded.ExportJson",
                                      "====remove Armature Data loading/loadingletter.ExportJson",
                                      "====remove Texture Cache data content/make/normal/make1/sausage2.png"}));
  EXPECT_FALSE(data->isArmatureFileLoaded(kExport));
  EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(kPicture), nullptr);
  // Other owners keep theirs.
  EXPECT_NE(TextureCache::getInstance()->getTextureForKey(kOtherPicture), nullptr);
  EXPECT_EQ(memory.textureKeys["fridge"].asValueVector().size(), 1u);
  // The owner stays, with empty lists; a second clean removes nothing.
  EXPECT_TRUE(memory.armatureFiles["oven"].asValueVector().empty());
  app.log().clear();
  memory.clean("oven");
  EXPECT_TRUE(linesWith(app, "====remove").empty());

  // An owner that never registered: only the log line of the export clean.
  app.log().clear();
  memory.clean("nobody");
  EXPECT_EQ(app.log().count("----nobody"), 1);
  EXPECT_TRUE(linesWith(app, "====remove").empty());
  // Asked with count, because operator[] would insert the key itself and hide whether clean had
  // done so.
  EXPECT_EQ(memory.armatureFiles.count("nobody"), 0u);

  // The textures of an owner can also be released by themselves.
  memory.cleanTexture("fridge");
  EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(kOtherPicture), nullptr);
}

}  // namespace
