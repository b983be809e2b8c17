/*
 * Builds a modal box from a dimming layer, a nine-slice panel on it, two labels and a menu, and
 * carries a button press to its callback. create stores the size, button type and user pointer
 * before it calls init, which lays everything out from them. A press goes to onClick, which
 * shrinks the panel and then calls dismiss or onBack; both end in _finish, which runs the callback
 * and takes the dialog out of its parent.
 */
#include "ui/Dialog.h"

#include <new>

#include "app/AudioHelp.h"
#include "app/GameDefines.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Events.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Scale9Sprite.h"

using namespace engine;

namespace {
const Color3B kContentColor(236, 50, 2);
const Color3B kButtonTextColor(250, 110, 2);
constexpr float kButtonGap = 30.0f;
constexpr float kShrinkTime = 0.3f;

// A missing picture leaves an empty sprite, so the button still has a place.
Sprite* pictureOrEmpty(const std::string& file) {
  Sprite* sprite = Sprite::create(file);
  return sprite ? sprite : Sprite::create();
}
}  // namespace

Dialog* Dialog::showOnRunningScene(const Size& size, int buttonType, const char* text) {
  Scene* running = Director::getInstance()->getRunningScene();
  // The scene is checked before create, so without one no dialog is built and init plays no sound.
  Dialog* dialog = running ? create(size, nullptr, buttonType) : nullptr;
  if (!dialog) return nullptr;
  dialog->setContentText(text);
  running->addChild(dialog, kDialogTag, kDialogTag);
  dialog->setPosition(Director::getInstance()->getVisibleOrigin());
  return dialog;
}

Dialog* Dialog::create(const Size& size, void* userPointer, int buttonType) {
  auto* dialog = new (std::nothrow) Dialog();
  if (!dialog) return nullptr;
  dialog->buttonType = buttonType;
  dialog->dialogSize = size;
  dialog->userPointer = userPointer;
  if (!dialog->init()) {
    // The dialog is not yet in the autorelease pool, so this function still owns it and deletes it
    // directly.
    delete dialog;
    return nullptr;
  }
  dialog->autorelease();
  return dialog;
}

Dialog::~Dialog() = default;

// Doubles every font size for resource type 1: the title's 50 becomes 100.
float Dialog::_fontScale() const { return resourceType == 1 ? 2.0f : 1.0f; }

bool Dialog::init() {
  if (!LayerColor::init()) return false;
  const float w = dialogSize.width, h = dialogSize.height;

  maskLayer = LayerColor::create(Color4B(0, 0, 0, 160));
  addChild(maskLayer);
  // Both callbacks start out empty, so callers assign them after create has returned.
  onCancel = nullptr;
  onConfirm = nullptr;

  bgSprite = Scale9Sprite::create("dialog/popup_bg.png");
  bgSprite->setPreferredSize(dialogSize);
  bgSprite->setContentSize(dialogSize);
  bgSprite->setInsetLeft(10);
  bgSprite->setInsetRight(10);
  bgSprite->setInsetTop(10);
  bgSprite->setInsetBottom(10);
  bgSprite->setContentSize(dialogSize);
  const Size& maskSize = maskLayer->getContentSize();
  // A child's position counts from its parent's lower left corner, so half the mask's size puts
  // the panel in the middle.
  bgSprite->setPosition(maskSize.width / 2, maskSize.height / 2);
  maskLayer->addChild(bgSprite);

  titleLabel = Label::createWithTTF("", kDefaultFont, 50 * _fontScale(), Size(0.8f * w, 0.4f * h),
                                    TextHAlignment::CENTER, TextVAlignment::CENTER);
  // Places inside the panel are shares of its size: at 500 x 360 the title is centred at (250,
  // 270), the message at (250, 216) and the menu at (250, 72).
  titleLabel->setPosition(w / 2, 0.75f * h);
  bgSprite->addChild(titleLabel);

  contentLabel = Label::createWithTTF("", kDefaultFont, 40 * _fontScale(), Size(0.9f * w, 0.8f * h),
                                      TextHAlignment::CENTER, TextVAlignment::CENTER);
  contentLabel->setDimensions(0.7f * w, 0.5f * h);
  contentLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
  contentLabel->setColor(kContentColor);
  bgSprite->addChild(contentLabel);

  MenuItem* confirm = _makeButton(buttonType == 1 ? "dialog/btn_ok.png" : "dialog/btn_yes.png", kConfirmMarker,
                                  &positiveLabel);
  if (buttonType == 1) {
    // One button: no NO, and its label counts as absent.
    negativeLabel = nullptr;
    menu = Menu::create(confirm);
  } else {
    MenuItem* cancel = _makeButton("dialog/btn_no.png", kCancelMarker, &negativeLabel);
    menu = Menu::create(confirm, cancel);
  }
  menu->alignItemsHorizontallyWithPadding(kButtonGap);
  menu->setPosition(w / 2, 0.2f * h);
  bgSprite->addChild(menu);

  refreshPosition();

  // Everything outside the buttons stops here; the menu lies above the
  // dialog in the scene graph and so still gets the touches on its buttons.
  auto* listener = EventListenerTouchOneByOne::create();
  listener->setSwallowTouches(true);
  // Swallowing applies only to a touch that is claimed, so this has to return true for every
  // touch; otherwise it would go on to the scene below.
  listener->onTouchBegan = [](Touch*, Event*) { return true; };
  Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

  AudioHelp::getInstance()->playEffect("popup_show.mp3");
  return true;
}

MenuItem* Dialog::_makeButton(const std::string& image, intptr_t marker, Label** label) {
  // The normal and the pressed state each need a sprite of their own, because a node can have only
  // one parent.
  auto* item = MenuItemSprite::create(pictureOrEmpty(image), pictureOrEmpty(image),
                                      [this](Ref* sender) { onClick(sender); });
  // The slot holds the number itself, not an address, and onClick casts it back the same way.
  item->setUserData(reinterpret_cast<void*>(marker));
  item->setAnchorPoint(Vec2(0.5f, 0.5f));
  const Size& size = item->getContentSize();
  *label = Label::createWithTTF("", kDefaultFont, 30 * _fontScale(), size, TextHAlignment::CENTER,
                                TextVAlignment::CENTER);
  (*label)->setPosition(size.width / 2, size.height / 2);
  (*label)->setAnchorPoint(Vec2(0.5f, 0.5f));
  (*label)->setColor(kButtonTextColor);
  item->addChild(*label);
  return item;
}

void Dialog::setContentText(const char* text) {
  contentLabel->setString(text ? text : "");
  refreshPosition();
}

void Dialog::setTitleText(const char* text) { titleLabel->setString(text ? text : ""); }

void Dialog::setPositiveBtnText(const char* text) {
  if (positiveLabel) positiveLabel->setString(text ? text : "");
}

void Dialog::setNegativeBtnText(const char* text) {
  // With button type 1 there is no such label until setSelectBtn has made a second button.
  if (negativeLabel) negativeLabel->setString(text ? text : "");
}

void Dialog::setSelectBtn(const char* confirmImage, const char* cancelImage) {
  // The old labels leave with their buttons, so _makeButton replaces both label pointers. The new
  // labels are empty and their texts have to be set again. Two buttons are made whatever the
  // button type was.
  menu->removeAllChildren();
  MenuItem* confirm = _makeButton(std::string("dialog/") + (confirmImage ? confirmImage : ""), kConfirmMarker,
                                  &positiveLabel);
  MenuItem* cancel = _makeButton(std::string("dialog/") + (cancelImage ? cancelImage : ""), kCancelMarker,
                                 &negativeLabel);
  menu->addChild(confirm);
  menu->addChild(cancel);
  menu->alignItemsHorizontallyWithPadding(kButtonGap);
}

void Dialog::refreshPosition() { contentLabel->setPosition(dialogSize.width / 2, 0.6f * dialogSize.height); }

void Dialog::onClick(Ref* sender) {
  // A close is already under way: later presses are ignored.
  if (!menu->isEnabled()) return;
  // The disabled menu doubles as the "closing" flag tested above, so a second press during the
  // shrink cannot run a callback again.
  menu->setEnabled(false);
  auto* item = dynamic_cast<Node*>(sender);
  // Whatever does not carry the cancel marker, a sender that is no node included, counts as a
  // confirm.
  bool cancel = item && reinterpret_cast<intptr_t>(item->getUserData()) == kCancelMarker;
  // The callback waits at the end of the panel's own action, so a dialog that is removed during
  // the shrink runs neither.
  bgSprite->runAction(Sequence::create(ScaleTo::create(kShrinkTime, 0.001f), CallFunc::create([this, cancel] {
                                         if (cancel)
                                           dismiss();
                                         else
                                           onBack();
                                       })));
}

void Dialog::dismiss() {
  AudioHelp::getInstance()->playEffect("popup_dismiss.mp3");
  _finish(onCancel);
}

void Dialog::onBack() { _finish(onConfirm); }

void Dialog::_finish(const std::function<void(void*)>& callback) {
  // The callback may drop the last other reference to the dialog (or replace
  // the running scene); both the dialog and the callback stay alive until it
  // has returned.
  RefPtr<Dialog> keep(this);
  if (auto run = callback) run(userPointer);
  // Removal comes last, so the dialog is still on its parent while the callback runs, unless the
  // callback removes it.
  removeFromParentAndCleanup(true);
}
