// The regular decoration scene driven as a player would: the strip slides in
// and picks the first category, items are tapped in the list, toppings
// dragged, sauce drawn with the bottle, reset and next tapped; what was
// placed is read back from the food holder and the painter's canvas.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Depends/Extension/MyRenderTexture.h"
#include "TestApp.h"
#include "app/ConfigManager.h"
#include "app/GameDataManager.h"
#include "app/GameDefines.h"
#include "app/RWVisibleRect.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "scenes/DecTypeScrollView.h"
#include "scenes/DecorateManager.h"
#include "scenes/DecorateScene.h"
#include "scenes/DecorationUtil.h"
#include "scenes/ItemScrollView.h"
#include "scenes/MakeEatLayer.h"
#include "scenes/ShareScene.h"
#include "ui/GameUILayoutLayer.h"

using namespace engine;
using testing_support::TestApp;
using Type = DecorationLayerType;

namespace {

// Only an exact path match counts, so the name keeps its subfolder and ending, as in
// "basic/reset.mp3". SetUp clears the history before the scene runs, so a count covers the whole
// test, entry included.
int plays(const std::string& name) {
  int n = 0;
  for (const auto& e : AudioEngine::getInstance()->history())
    if (e.kind == AudioEvent::PlayEffect && e.path == "sound/" + name) ++n;
  return n;
}

// The food holder is a singleton that outlives a test, so it is reset both before the scene is
// built and in TearDown. Members are built in declaration order, so the app exists before the
// holder is fetched, and TearDown still runs with the app alive.
struct DecorateFixture : ::testing::Test {
  TestApp app;
  DecorateScene* scene = nullptr;
  DecorateManager* holder = DecorateManager::getInstance();

  void SetUp() override {
    RWVisibleRect::setupVisibleRect(640, 960);
    visibleSize = app.director()->getVisibleSize();
    SingleTon<ConfigManager>::getInstance()->loadFile("config/config.plist");
    holder->reset();
    AudioEngine::getInstance()->clearHistory();
    app.director()->runWithScene(DecorateScene::scene());
    app.tick();
    scene = running<DecorateScene>();
  }
  void TearDown() override { holder->reset(); }

  // Looks only at direct children of the running scene, where DecorateScene and ShareScene are
  // found as layers. Null means either no running scene or another screen in front, which is how
  // the Next test tells whether the share scene has come.
  template <class T>
  T* running() {
    Scene* s = app.director()->getRunningScene();
    if (!s) return nullptr;
    for (Node* c : s->getChildren())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }

  // Converts the node's anchor point, so this is the visual centre only for a node anchored in its
  // middle.
  static Vec2 centre(const Node* n) { return n->convertToWorldSpaceAR(Vec2::ZERO); }

  // The strip in place with the first category picked.
  void afterEntry() { app.tickSeconds(2.7f); }

  DecorateTypeConfigData category(const std::string& name) {
    for (const auto& r : SingleTon<ConfigManager>::getInstance()->getDecorateType("normal"))
      if (r.decTypeName == name) return r;
    // ADD_FAILURE marks the test failed but does not stop it; the caller goes on with an empty
    // record.
    ADD_FAILURE() << "no category " << name;
    return {};
  }
  // Picks the category as the strip reports it, and waits out the list's hint.
  void pickCategory(const std::string& name) {
    scene->onTypeCallback(0, category(name), true);
    app.tickSeconds(2.3f);
  }
  // Taps the n-th item of the list.
  void tapItem(size_t n) {
    const auto& cells = scene->getItemScrollView()->getCells();
    // n counts from zero. A fatal assert in a helper leaves only the helper, so on a short list
    // the test goes on without the tap, already marked as failed.
    ASSERT_LT(n, cells.size());
    app.tap(centre(cells[n]));
  }
  // Picks an item the way the list reports it.
  void pickItem(int number) {
    // The record is looked up under the scene's current category, so a category must have been
    // picked first. The number names the item itself, as in 2.png for pickItem(2), and is not a
    // zero-based list position like tapItem's.
    scene->onDecorationCallback(
        number, 0, SingleTon<ConfigManager>::getInstance()->getDecorateFile(scene->getDecTypeName()));
  }

  // Placed items come out in child order, other children are skipped. Callers that take front()
  // rely on at least one having been placed.
  std::vector<DecorationUtil*> frames(Node* mask) {
    std::vector<DecorationUtil*> out;
    for (Node* c : mask->getChildren())
      if (auto* f = dynamic_cast<DecorationUtil*>(c)) out.push_back(f);
    return out;
  }
  // Counts instead of stopping at the first match, so an old item left beside its replacement
  // shows up as 2.
  int named(Type type, const std::string& name) {
    int n = 0;
    for (Node* c : holder->getLayer(type)->getChildren()) n += c->getName() == name ? 1 : 0;
    return n;
  }
  Node* child(Type type, const std::string& name) { return holder->getLayer(type)->getChildByName(name); }
  // The cache hands back the same texture for the same path, so comparing pointers tells whether a
  // sprite shows that picture.
  static Texture2D* picture(const std::string& path) { return TextureCache::getInstance()->addImage(path); }
};

}  // namespace

// The first half looks one tick after the start, while the strip is still off screen and neither
// the list nor the Next button exists; the second half looks again after the entry has played.
TEST_F(DecorateFixture, EntryShowsThePlainSnackThenPicksTheFirstCategory) {
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(holder->getParentNode(), scene->getFoodLayer());
  EXPECT_EQ(holder->getLayer(Type::FoodUneatable)->getChildren().front(), scene->getPlate());
  EXPECT_EQ(holder->getLayer(Type::FoodEatable)->getChildrenCount(), 6u) << "bun, sausage, bun top, three masks";
  EXPECT_GE(scene->getTypeScrollView()->getPositionX(), visibleSize.width) << "the strip waits off screen";
  EXPECT_EQ(scene->getItemScrollView(), nullptr);
  EXPECT_EQ(scene->uiLayout->getButton(kTagNext), nullptr);

  afterEntry();
  EXPECT_NEAR(scene->getTypeScrollView()->getPositionX(), 0, 0.01);
  EXPECT_EQ(scene->getDecTypeName(), "cheese");
  EXPECT_EQ(scene->getTypeName(), "cheese");
  ASSERT_NE(scene->getItemScrollView(), nullptr);
  EXPECT_EQ(scene->getItemScrollView()->getCells().size(), 6u);
  ASSERT_NE(scene->uiLayout->getButton(kTagNext), nullptr);
  EXPECT_TRUE(scene->uiLayout->getButton(kTagNext)->isVisible());
  EXPECT_TRUE(scene->uiLayout->getButton(kTagReset)->isVisible());
  EXPECT_EQ(plays("vo_decorate.mp3"), 1);
  EXPECT_EQ(plays("vo_decorate_cheese.mp3"), 1);
}

TEST_F(DecorateFixture, AToppingSitsInTheBunAndItsMoveIsClampedToIt) {
  afterEntry();
  app.tickSeconds(1.5f);  // the list's scroll hint
  tapItem(0);
  auto placed = frames(scene->getToppingClip());
  ASSERT_EQ(placed.size(), 1u);
  DecorationUtil* cheese = placed[0];
  // The cheese slice is 200 x 170.
  EXPECT_EQ(cheese->getMoveLimitRect(), Rect(100 - 285, 85 - 98, 569 - 200, 196 - 0.8f * 170));
  EXPECT_TRUE(cheese->getMoveLimitRect().containsPoint(cheese->getPosition())) << "it starts inside its limit";
  EXPECT_FALSE(cheese->getFrameSprite()->isVisible()) << "no frame on placed toppings";

  // Up and to the right, far past the bun: it stops at the corner.
  app.drag(centre(cheese), centre(cheese) + Vec2(500, 300), 12);
  // The limit above works out as x from -185 to -185 + 369 = 184 and y from -13 to -13 + 60 = 47,
  // so a pull of (500, 300) ends on its upper right corner.
  EXPECT_NEAR(cheese->getPositionX(), 184, 0.01);
  EXPECT_NEAR(cheese->getPositionY(), 47, 0.01);

  // A second topping of the same category is kept beside the first.
  tapItem(2);
  EXPECT_EQ(frames(scene->getToppingClip()).size(), 2u);
}

// A topping of a zoomable category starts at the bun centre, inside the
// mask, below its band; the first drag lifts it into the band.
TEST_F(DecorateFixture, AZoomableToppingStartsAtTheBunCentreWhereItShows) {
  afterEntry();
  DecorateConfigData record = SingleTon<ConfigManager>::getInstance()->getDecorateFile("cheese");
  record.zoomable = true;
  scene->onDecorationCallback(1, 0, record);
  auto placed = frames(scene->getToppingClip());
  ASSERT_EQ(placed.size(), 1u);
  DecorationUtil* frame = placed[0];
  // For a visible height of 960 the band is 660 high, from y = 90 to 750. The start at y = 0 is
  // therefore outside the limit, which only acts once the item is moved.
  EXPECT_EQ(frame->getMoveLimitRect(), Rect(0, 90, visibleSize.width, visibleSize.height - 300));
  EXPECT_EQ(frame->getPosition(), Vec2::ZERO);
  // The stencil lies centred on the mask's origin.
  const Size stencil = scene->getToppingClip()->getStencil()->getContentSize();
  const Rect mask(centre(scene->getToppingClip()) - Vec2(stencil.width / 2, stencil.height / 2), stencil);
  EXPECT_TRUE(mask.containsPoint(centre(frame))) << "it shows through the mask";

  app.drag(centre(frame), centre(frame) + Vec2(40, 20), 6);
  // The finger rises by only 20 points, which alone would give y = 20; clamping to the band raises
  // it to 90.
  EXPECT_GE(frame->getPositionY(), 90.0f) << "lifted into its band";
}

TEST_F(DecorateFixture, EachCategoryUnlocksOnlyItsOwnFrames) {
  afterEntry();
  pickItem(1);
  pickCategory("others");
  pickItem(3);
  DecorationUtil* cheese = frames(scene->getToppingClip()).front();
  DecorationUtil* heart = frames(scene->getOthersClip()).front();
  EXPECT_EQ(heart->getPosition(), Vec2(0, 40));
  // Toppings are unlocked as a group: the cheese slice may also be moved under meat and vegetable,
  // though it was placed under cheese. Sauce and side dish lock the items of both masks.
  struct Case {
    const char* category;
    bool toppingsMove, othersMove;
  } cases[] = {{"sauce", false, false}, {"meat", true, false}, {"others", false, true}, {"sidedish", false, false},
               {"vegetable", true, false}};
  for (const auto& c : cases) {
    scene->onTypeCallback(0, category(c.category), true);
    EXPECT_EQ(cheese->getTouchEnable(), c.toppingsMove) << c.category;
    EXPECT_EQ(heart->getTouchEnable(), c.othersMove) << c.category;
  }
}

TEST_F(DecorateFixture, SideDishesAndBoxesReplaceTheOldOnes) {
  afterEntry();
  pickCategory("sidedish");
  pickItem(1);
  pickItem(2);
  EXPECT_EQ(named(Type::FoodEatable, "sidedish"), 1);
  EXPECT_EQ(named(Type::FoodUneatable, "sidedish_plate"), 1);
  EXPECT_EQ(static_cast<Sprite*>(child(Type::FoodEatable, "sidedish"))->getTexture(),
            picture("content/category/sidedish/2.png"));

  pickCategory("box");
  // Several boxes share a back picture: 5 uses 1_9 and 12 uses 11_13, while 10 and 14 have one
  // named after themselves. In each case the front picture carries the box's own number.
  struct Case {
    int number;
    const char* back;
  } cases[] = {{5, "1_9"}, {12, "11_13"}, {10, "10"}, {14, "14"}};
  for (const auto& c : cases) {
    pickItem(c.number);
    EXPECT_EQ(scene->getPlate(), nullptr) << "the box stands in for the plate";
    EXPECT_EQ(named(Type::FoodUneatable, "boxback"), 1);
    EXPECT_EQ(named(Type::FoodFront, "box"), 1);
    EXPECT_EQ(static_cast<Sprite*>(child(Type::FoodUneatable, "boxback"))->getTexture(),
              picture(std::string("content/category/box/down/") + c.back + ".png"))
        << c.number;
    EXPECT_EQ(static_cast<Sprite*>(child(Type::FoodFront, "box"))->getTexture(),
              picture("content/category/box/on/" + std::to_string(c.number) + ".png"));
  }
  EXPECT_EQ(holder->getLayer(Type::FoodUneatable)->getChildrenCount(), 2u) << "side-dish plate and box back only";
}

TEST_F(DecorateFixture, SauceIsDrawnWithABottleThatRidesOnTheFinger) {
  afterEntry();
  pickCategory("sauce");
  EXPECT_EQ(plays("vo_decorate_syrup.mp3"), 1);
  pickItem(1);
  ScribbleSauce* painter = scene->getScribbleSauce();
  ASSERT_NE(painter, nullptr);
  Sprite* bottle = scene->getSauceBottle();
  ASSERT_NE(bottle, nullptr);
  EXPECT_EQ(scene->uiLayer->getChildByName(DecorateScene::kSauceBottleName), bottle);
  EXPECT_FALSE(painter->isDrawing()) << "not before the bottle is there";
  // The bottle needs up to 0.6 s to slide in, and drawing is switched on only when it has arrived.
  app.tickSeconds(0.6f);
  ASSERT_TRUE(painter->isDrawing());
  EXPECT_NEAR(bottle->getPositionX(), 380, 0.5);

  // A stroke across the bun top: sauce on the canvas, the bottle at the finger.
  Sprite* bun = scene->getBreadTop();
  const Vec2 from = centre(bun) + Vec2(-150, 0);
  const Vec2 to = centre(bun) + Vec2(150, 20);
  app.drag(from, to, 20);
  EXPECT_NEAR(bottle->getPositionX(), to.x, 0.5);
  EXPECT_NEAR(bottle->getPositionY(), to.y, 0.5);
  Image* canvas = painter->getCanvas()->newImage(false);
  const Vec2 middle = painter->convertToNodeSpace(centre(bun) + Vec2(0, 10));
  // Four bytes per pixel: red at offset 0, alpha at 3. The node-space y serves as the row without
  // being turned over, because the rows of newImage(false) count from the bottom here, as node
  // space does.
  const size_t at = (static_cast<size_t>(middle.y) * canvas->getWidth() + static_cast<size_t>(middle.x)) * 4;
  EXPECT_GT(canvas->getData()[at + 3], 200) << "sauce along the stroke";
  EXPECT_GT(canvas->getData()[at], 150) << "ketchup red";
  canvas->release();

  // Off the bun top the bottle waits at the last point over it.
  app.drag(to, to + Vec2(0, 400), 10);
  EXPECT_LT(bottle->getPositionY(), to.y + 120);

  // Another category: drawing stops, the bottle leaves, the sauce stays.
  scene->onTypeCallback(0, category("cheese"), true);
  EXPECT_FALSE(painter->isDrawing());
  // The scene forgets the bottle at once, while the sprite itself may still be sliding out; it is
  // looked for by name only after 0.6 s.
  EXPECT_EQ(scene->getSauceBottle(), nullptr);
  app.tickSeconds(0.6f);
  EXPECT_EQ(scene->uiLayer->getChildByName(DecorateScene::kSauceBottleName), nullptr);
  EXPECT_EQ(scene->getScribbleSauce(), painter);
}

TEST_F(DecorateFixture, ABottleSentAwayDuringItsSlideInDoesNotStartTheDrawing) {
  afterEntry();
  pickCategory("sauce");
  pickItem(2);
  ScribbleSauce* painter = scene->getScribbleSauce();
  // 0.2 s is in the middle of the slide-in, before drawing starts. The 0.6 s after the category
  // change run past the moment it would have ended, so a start still pending would show up.
  app.tickSeconds(0.2f);
  scene->onTypeCallback(0, category("meat"), true);
  app.tickSeconds(0.6f);
  EXPECT_FALSE(painter->isDrawing());
  EXPECT_FALSE(static_cast<bool>(painter->touchCallback));

  // A reset in the slide-in takes the painter with the food.
  pickCategory("sauce");
  pickItem(3);
  app.tickSeconds(0.2f);
  scene->_reset();
  app.tickSeconds(0.8f);
  EXPECT_EQ(scene->getScribbleSauce(), nullptr);
  EXPECT_EQ(scene->uiLayer->getChildByName(DecorateScene::kSauceBottleName), nullptr);
}

TEST_F(DecorateFixture, ResetBringsBackThePlainSnackAndGuardsNext) {
  afterEntry();
  pickItem(1);
  pickCategory("box");
  pickItem(3);
  scene->onTypeCallback(0, category("cheese"), true);
  ASSERT_EQ(scene->getPlate(), nullptr);
  const int resetSounds = plays("basic/reset.mp3");

  app.tap(centre(scene->uiLayout->getButton(kTagReset)));
  app.tap(centre(scene->uiLayout->getButton(kTagReset)));  // within the guard: dropped
  EXPECT_EQ(plays("basic/reset.mp3"), resetSounds + 1);
  ASSERT_NE(scene->getPlate(), nullptr);
  EXPECT_EQ(scene->getPlate()->getParent(), holder->getLayer(Type::FoodUneatable));
  EXPECT_EQ(holder->getLayer(Type::FoodFront)->getChildrenCount(), 0u);
  EXPECT_TRUE(frames(scene->getToppingClip()).empty());
  EXPECT_EQ(scene->getSelectedIndex(), -1);
  // Next is locked straight after a reset and is open again 1.1 s later, so the player cannot
  // leave right after resetting.
  EXPECT_FALSE(dynamic_cast<ui::Button*>(scene->uiLayout->getButton(kTagNext))->isEnabled());
  app.tickSeconds(1.1f);
  EXPECT_TRUE(dynamic_cast<ui::Button*>(scene->uiLayout->getButton(kTagNext))->isEnabled());
  EXPECT_EQ(plays("vo_decorate_cheese.mp3"), 1) << "each voice once per visit, resets included";
}

TEST_F(DecorateFixture, NextCarriesTheDecoratedSnackIntoTheShareScene) {
  afterEntry();
  app.tickSeconds(1.5f);
  tapItem(0);
  DecorationUtil* cheese = frames(scene->getToppingClip()).front();
  const Vec2 cheeseAt = centre(cheese);
  // Keeps the decoration scene alive for the checks after the change of scene. This reference
  // counts as one, so a count above 1 further down means that something else holds the scene too.
  RefPtr<Node> decoration(scene->getParent());
  app.tap(centre(scene->uiLayout->getButton(kTagNext)));
  app.tap(centre(scene->uiLayout->getButton(kTagNext)));  // dropped by the guard
  app.tickSeconds(1.2f);
  ASSERT_NE(running<ShareScene>(), nullptr);
  EXPECT_GT(decoration->getReferenceCount(), 1u) << "the decoration stays below on the scene stack";
  EXPECT_EQ(holder->getParentNode(), scene->getFoodLayer());

  // What the share scene builds from the holder shows the cheese.
  Node* stage = Node::create();
  holder->showFinishedFood(stage);
  MakeEatLayer* edible = holder->eatableLayer();
  ASSERT_NE(edible, nullptr);
  EXPECT_GT(edible->getRenderTexture()->getAlphaWithLocation(cheeseAt + Vec2(0, 20)), 200);
  // The stage belongs to this test alone, so the singleton holder must let go of the layers it
  // made there before they disappear.
  holder->forgetEdibleLayersIn(stage);
}

TEST_F(DecorateFixture, TheSavedPictureIsNamedByTheMillisecondAndRemembered) {
  afterEntry();
  // The game data is a singleton; clearing the name first makes sure that the match below comes
  // from this save.
  SingleTon<GameDataManager>::getInstance()->setBoxName("");
  pickCategory("box");
  pickItem(4);  // no plate any more
  const std::string name = scene->_saveFood();
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name.size(), 13u + 4u) << name;  // milliseconds since 1970 need 13 digits now
  EXPECT_EQ(SingleTon<GameDataManager>::getInstance()->getBoxName(), name);
  const std::string path = FileUtils::getInstance()->getWritablePath() + name;
  // A new Image starts with one reference and RefPtr adds its own, so the release leaves RefPtr as
  // the only owner.
  RefPtr<Image> image(new Image());
  image->release();
  ASSERT_TRUE(image->initWithImageFile(path));
  EXPECT_EQ(image->getWidth(), 340);
  EXPECT_EQ(image->getHeight(), 750);
  // The bun's centre lands at (170, 325) from the bottom.
  const size_t row = static_cast<size_t>(750 - 1 - 325);
  EXPECT_GT(image->getData()[(row * 340 + 170) * 4 + 3], 200);
  std::filesystem::remove(path);
  EXPECT_EQ(holder->getParentNode(), scene->getFoodLayer());
  EXPECT_EQ(scene->getFoodLayer()->getPosition(), Vec2::ZERO) << "the food goes back where it was";

  // A folder that cannot be written: nothing is remembered.
  const std::string writable = FileUtils::getInstance()->getWritablePath();
  FileUtils::getInstance()->setWritablePath("/proc/no-such-folder/");
  // EXPECT, not ASSERT: a failure here must not skip the next line, since the file utilities are
  // shared and would keep the unwritable path.
  EXPECT_TRUE(scene->_saveFood().empty());
  FileUtils::getInstance()->setWritablePath(writable);
  EXPECT_EQ(SingleTon<GameDataManager>::getInstance()->getBoxName(), name);
}
