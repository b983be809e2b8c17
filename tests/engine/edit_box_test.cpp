/*
 * Feeds taps, typed text and editing keys to text boxes and checks the stored text, the delegate
 * calls and, in the last test, drawn pixels. A tap lifted over a box, or openKeyboard(), starts
 * editing and makes the box the view's one static input target; from then on text and keys reach
 * it until return, escape, a tap elsewhere, disabling or removal ends it. The recorder turns
 * delegate calls into strings, so a test compares the whole sequence at once. The fixture runs a
 * scene in a test app and restores shared state afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "TestApp.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;
using engine::ui::EditBox;
using testing_support::TestApp;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Recorder : public ui::EditBoxDelegate {
 public:
  void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
  void editBoxTextChanged(EditBox*, const std::string& text) override { events.push_back("changed " + text); }
  void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
  void editBoxReturn(EditBox*) override { events.push_back("return"); }
  std::vector<std::string> events;
};

class EditBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::scratchDir("edit_boxes");
    savedPaths = FileUtils::getInstance()->getSearchPaths();
    // The flag puts the scratch folder first, so "field.png" is looked for there before the other
    // folders.
    FileUtils::getInstance()->addSearchPath(dir, true);
    std::vector<Color4B> px(12 * 12, Color4B(255, 255, 255, 255));
    Image image;
    ASSERT_TRUE(image.initWithRawData(&px[0].r, px.size() * 4, 12, 12, 8));
    ASSERT_TRUE(image.saveToFile(dir + "field.png", false));
    scene = Scene::create();
    app.director()->runWithScene(scene);
    app.tick();
  }
  void TearDown() override {
    // The boxes go while their delegate is still there.
    AutoreleasePool::getInstance()->clear();
    // The target is static and would otherwise carry over into the next test.
    GLView::setTextInputTarget(nullptr);
    FileUtils::getInstance()->setSearchPaths(savedPaths);
    TextureCache::getInstance()->removeAllTextures();
  }

  // A 200 x 40 box centred at (320, 480): it covers 220..420 x 460..500.
  EditBox* box(Vec2 at = Vec2(320, 480)) {
    EditBox* b = EditBox::create(Size(200, 40), Scale9Sprite::create("field.png"));
    EXPECT_NE(b, nullptr);
    b->setPosition(at);
    b->setDelegate(&recorder);
    scene->addChild(b);
    return b;
  }

  Recorder recorder;  // outlives the scene and its boxes
  TestApp app;
  Scene* scene = nullptr;
  std::string dir;
  std::vector<std::string> savedPaths;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(EditBoxTest, ATapStartsEditingAndTheKeyboardRoutesToTheBox) {
  EditBox* b = box();
  EXPECT_EQ(b->getContentSize(), Size(200, 40));
  EXPECT_EQ(b->getBackground()->getPreferredSize(), Size(200, 40));
  b->insertText("x");
  EXPECT_EQ(b->getText(), "") << "typing goes nowhere before editing starts";
  EXPECT_FALSE(GLView::dispatchTextEditKey(TextEditKey::BACKSPACE)) << "no target: the key goes on as usual";

  app.touchDown(Vec2(300, 470));
  EXPECT_FALSE(b->isEditing()) << "editing starts when the finger is lifted";
  app.touchUp(Vec2(300, 470));
  ASSERT_TRUE(b->isEditing());
  EXPECT_EQ(GLView::getTextInputTarget(), b);

  // Text from the window arrives through the view's text callback.
  ASSERT_TRUE(app.view()->onTextInput);
  app.view()->onTextInput("ab");
  b->insertText("c");
  EXPECT_TRUE(GLView::dispatchTextEditKey(TextEditKey::BACKSPACE));
  EXPECT_EQ(b->getText(), "ab");
  EXPECT_TRUE(GLView::dispatchTextEditKey(TextEditKey::RETURN));
  EXPECT_FALSE(b->isEditing());
  EXPECT_EQ(GLView::getTextInputTarget(), nullptr);
  // The tap gives begin; the window text, the direct insert and the backspace give one change
  // each; the return key reports end before return.
  EXPECT_EQ(recorder.events, (Events{"begin", "changed ab", "changed abc", "changed ab", "end", "return"}));

  // Escape ends editing without a return.
  recorder.events.clear();
  app.tap(Vec2(400, 490));
  EXPECT_TRUE(GLView::dispatchTextEditKey(TextEditKey::ESCAPE));
  EXPECT_EQ(recorder.events, (Events{"begin", "end"}));
}

TEST_F(EditBoxTest, TypedTextIsFilteredByTheInputMode) {
  // The pieces are typed one after another into a fresh box, so a rule may depend on text already
  // there: decimal takes "1.2", then drops the point of ".3" and keeps the 3, giving 1.23. Numeric
  // keeps 12 of "1a2", 3 of "b3" and 45 of "-4.5". With capitals, ab becomes AB while the two-byte
  // letter stays as it is.
  struct Case {
    const char* name;
    EditBox::InputMode mode;
    EditBox::InputFlag flag;
    std::vector<std::string> typed;
    std::string want;
  } cases[] = {
      {"any text", EditBox::InputMode::ANY, EditBox::InputFlag::SENSITIVE, {"h\xC3\xA9llo", " 12"}, "h\xC3\xA9llo 12"},
      {"control characters never", EditBox::InputMode::ANY, EditBox::InputFlag::SENSITIVE, {"a\tb\x7f"}, "ab"},
      {"numeric", EditBox::InputMode::NUMERIC, EditBox::InputFlag::SENSITIVE, {"1a2", "b3", "-4.5"}, "12345"},
      // Arabic-Indic digits are not ASCII digits.
      {"numeric takes ASCII digits only", EditBox::InputMode::NUMERIC, EditBox::InputFlag::SENSITIVE,
       {"\xD9\xA1\xD9\xA2", "7"}, "7"},
      {"decimal: one point", EditBox::InputMode::DECIMAL, EditBox::InputFlag::SENSITIVE, {"1.2", ".3", "x"}, "1.23"},
      {"phone", EditBox::InputMode::PHONE_NUMBER, EditBox::InputFlag::SENSITIVE, {"+1 (55) x-2#"}, "+1 (55) -2#"},
      {"capitals", EditBox::InputMode::SINGLE_LINE, EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS, {"ab1", "\xC3\xA9"},
       "AB1\xC3\xA9"},
  };
  for (const Case& c : cases) {
    EditBox* b = box();
    b->setInputMode(c.mode);
    b->setInputFlag(c.flag);
    b->openKeyboard();
    for (const std::string& t : c.typed) b->insertText(t);
    EXPECT_EQ(b->getText(), c.want) << c.name;
    // The box is still being edited here; taking it out of the scene ends that, so the next case
    // starts with no other box in the same place.
    b->removeFromParent();
  }
}

TEST_F(EditBoxTest, MaxLengthCountsCharactersNotBytes) {
  EditBox* b = box();
  b->setMaxLength(3);
  b->openKeyboard();
  recorder.events.clear();
  b->insertText("\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F");  // four two-byte letters
  // Of eight bytes the first six fit, as three letters; the insert is cut short, not refused as a
  // whole.
  EXPECT_EQ(b->getText(), "\xC3\xA4\xC3\xB6\xC3\xBC");
  b->insertText("x");
  EXPECT_EQ(b->getText(), "\xC3\xA4\xC3\xB6\xC3\xBC");
  EXPECT_EQ(recorder.events.size(), 1u) << "a refused letter changes nothing";
  b->deleteBackward();
  EXPECT_EQ(b->getText(), "\xC3\xA4\xC3\xB6") << "backspace takes a whole character";
  b->insertText("\xE2\x82\xAC" "yz");  // a three-byte euro sign, then two letters
  // Two letters are left after the backspace, so the euro sign takes the last place and y and z
  // are dropped.
  EXPECT_EQ(b->getText(), "\xC3\xA4\xC3\xB6\xE2\x82\xAC");
  for (int i = 0; i < 5; ++i) b->deleteBackward();
  EXPECT_EQ(b->getText(), "");
  // Two inserts and one backspace made three changes, and of the five backspaces only the first
  // three found a character.
  EXPECT_EQ(recorder.events.size(), 6u) << "deleting from an empty box changes nothing";
  // Text set by the program is taken as it is; typing then finds no room.
  b->setText("12345");
  b->insertText("6");
  EXPECT_EQ(b->getText(), "12345");
  b->setMaxLength(0);
  b->insertText("6");
  EXPECT_EQ(b->getText(), "123456") << "0 means no limit";
}

TEST_F(EditBoxTest, LineBreaksReturnAndTheRestIsDropped) {
  EditBox* b = box();
  b->openKeyboard();
  recorder.events.clear();
  // The part before the break is inserted with one change, then the break acts as the return key
  // and 34 is lost.
  b->insertText("12\n34");
  EXPECT_EQ(b->getText(), "12");
  EXPECT_FALSE(b->isEditing());
  EXPECT_EQ(recorder.events, (Events{"changed 12", "end", "return"}));
}

TEST_F(EditBoxTest, EditingEndsOnATapElsewhereAnotherBoxOrLeavingTheScene) {
  EditBox* first = box(Vec2(320, 480));
  EditBox* second = box(Vec2(320, 300));
  RefPtr<EditBox> keepFirst(first);  // one case takes it out of the scene
  // The actions capture nothing, so plain function pointers can hold them. An empty want marks the
  // case where editing goes on.
  struct Case {
    const char* name;
    void (*act)(TestApp&, EditBox* first, EditBox* second);
    Events want;
  } cases[] = {
      {"tap elsewhere", [](TestApp& app, EditBox*, EditBox*) { app.tap(Vec2(50, 50)); }, {"end"}},
      {"another box", [](TestApp& app, EditBox*, EditBox*) { app.tap(Vec2(320, 300)); }, {"end", "begin"}},
      {"tap on the box again", [](TestApp& app, EditBox*, EditBox*) { app.tap(Vec2(320, 480)); }, {}},
      {"disabled", [](TestApp&, EditBox* f, EditBox*) { f->setEnabled(false); }, {"end"}},
      {"left the scene", [](TestApp&, EditBox* f, EditBox*) { f->removeFromParent(); }, {"end"}},
  };
  for (const Case& c : cases) {
    // Undoes what the previous case left: a removed box, a disabled box, or the second box being
    // edited. The tap then starts editing on the first box, or leaves it going after the tap-again
    // case.
    if (!first->getParent()) scene->addChild(first);
    first->setEnabled(true);
    second->endEditing();
    app.tap(Vec2(320, 480));
    ASSERT_TRUE(first->isEditing()) << c.name;
    // The begin of the preparing tap must not count as part of the case.
    recorder.events.clear();
    c.act(app, first, second);
    EXPECT_EQ(recorder.events, c.want) << c.name;
    bool stillFirst = c.want.empty();
    EXPECT_EQ(first->isEditing(), stillFirst) << c.name;
    EXPECT_EQ(GLView::getTextInputTarget() == first, stillFirst) << c.name;
  }
  // A box destroyed while editing leaves no target behind.
  EditBox* third = EditBox::create(Size(10, 10), nullptr);
  // This box has no parent, so besides this reference only the autorelease pool may still hold it
  // after release(); hence the tick before the last check.
  third->retain();
  third->openKeyboard();
  ASSERT_EQ(GLView::getTextInputTarget(), third);
  third->release();
  app.tick();
  EXPECT_EQ(GLView::getTextInputTarget(), nullptr);
}

TEST_F(EditBoxTest, HiddenOrDisabledBoxesDoNotStartEditing) {
  struct Case {
    const char* name;
    void (*apply)(EditBox*, Node* holder);
  } cases[] = {
      {"disabled", [](EditBox* b, Node*) { b->setEnabled(false); }},
      {"hidden", [](EditBox* b, Node*) { b->setVisible(false); }},
      {"inside a hidden node", [](EditBox*, Node* h) { h->setVisible(false); }},
  };
  for (const Case& c : cases) {
    Node* holder = Node::create();
    scene->addChild(holder);
    EditBox* b = EditBox::create(Size(200, 40), Scale9Sprite::create("field.png"));
    b->setPosition(320, 480);
    holder->addChild(b);
    c.apply(b, holder);
    app.tap(Vec2(320, 480));
    EXPECT_FALSE(b->isEditing()) << c.name;
    b->openKeyboard();
    // A disabled box refuses even the program, while the two hidden cases open, so the expected
    // value is isEnabled().
    EXPECT_EQ(b->isEditing(), b->isEnabled()) << c.name << ": the program may still open a hidden box";
    holder->removeFromParent();
  }
}

TEST_F(EditBoxTest, PlaceholderPasswordAndFonts) {
  EditBox* b = box();
  b->setPlaceHolder("Price");
  b->setPlaceholderFontColor(Color3B(10, 20, 30));
  b->setFontColor(Color3B(200, 0, 0));
  EXPECT_TRUE(b->getPlaceholderLabel()->isVisible());
  EXPECT_FALSE(b->getTextLabel()->isVisible());
  EXPECT_EQ(b->getPlaceholderLabel()->getString(), "Price");
  EXPECT_EQ(b->getPlaceholderLabel()->getTextColor(), Color4B(10, 20, 30, 255));
  b->setText("42");
  EXPECT_FALSE(b->getPlaceholderLabel()->isVisible());
  EXPECT_TRUE(b->getTextLabel()->isVisible());
  EXPECT_EQ(b->getTextLabel()->getTextColor(), Color4B(200, 0, 0, 255));
  // The label sits at the left inset and at half of the box height, 40 / 2 = 20.
  EXPECT_EQ(b->getTextLabel()->getPosition(), Vec2(EditBox::kTextInset, 20));
  b->setInputFlag(EditBox::InputFlag::PASSWORD);
  // The literal is split because the hex escape would otherwise go on into the c. It holds 6
  // characters in 7 bytes, hence six stars.
  b->setText("s\xC3\xA9" "cret");
  EXPECT_EQ(b->getTextLabel()->getString(), "******") << "one star a character";
  EXPECT_EQ(b->getText(), "s\xC3\xA9" "cret");

  // The skip leaves the test here; the checks above need no font file and have run by now.
  if (!std::filesystem::exists(kFont)) GTEST_SKIP() << "needs fonts-dejavu-core (scripts/setup.sh)";
  b->setFont(kFont, 24);
  EXPECT_TRUE(b->getTextLabel()->hasFont());
  EXPECT_EQ(b->getPlaceholderLabel()->getFontFile(), kFont) << "the placeholder takes the text font";
  b->setInputFlag(EditBox::InputFlag::SENSITIVE);
  b->setText("88");
  // Dark red digits on the white field, left of its middle.
  Image* img = app.screenPixels();
  ASSERT_NE(img, nullptr);
  int reddish = 0;
  for (int y = 465; y < 495; ++y)
    for (int x = 225; x < 270; ++x) {
      // Scene y counts from the bottom and image rows from the top, so y = 465 reads row height -
      // 1 - 465; each pixel has 4 bytes.
      const unsigned char* p = img->getData() + ((img->getHeight() - 1 - y) * img->getWidth() + x) * 4;
      // White has high green and blue, so only pixels largely covered by the red text pass.
      if (p[0] > 150 && p[1] < 100 && p[2] < 100) ++reddish;
    }
  EXPECT_GT(reddish, 20);
}
