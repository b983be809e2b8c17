#pragma once
// Pages side by side, one view wide, of which one shows at a time. The finger
// drags all pages together (not past the first or the last page); on release
// the view glides to the next or previous page when the current one was
// dragged past the turn threshold (half a page unless set) or flicked, and
// back to the current page otherwise. Every glide that ends raises
// PAGE_TURNING. Only the part inside the view is drawn.
//
// Pages are widgets the view owns as children, laid out by their bottom-left
// corner (addPage sets their anchor there) and sized to the view. Widgets on a
// page hand a horizontal drag over to the view as in a scroll view.

#include <sys/types.h>

#include <deque>
#include <functional>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {

class PageView : public Widget {
 public:
  enum class EventType { PAGE_TURNING };
  enum class TouchDirection { LEFT, RIGHT };
  using EventCallback = std::function<void(Ref*, EventType)>;
  static constexpr float kDefaultTurnTime = 0.3f;
  // A release at this speed (points / s) towards a neighbour turns the page.
  static constexpr float kFlickSpeed = 600.0f;

  static PageView* create();
  PageView();
  ~PageView() override;
  bool init() override;
  void onEnter() override;
  void setContentSize(const Size& size) override;

  // --- Pages -----------------------------------------------------------
  void addPage(Widget* page);
  // index is clamped to 0 ... count; the page shown stays the same.
  void insertPage(Widget* page, int index);
  void removePage(Widget* page);
  void removePageAtIndex(ssize_t index);
  void removeAllPages();
  // A page leaving through the node interface leaves the pages too.
  void removeChild(Node* child, bool cleanup = true) override;
  const std::vector<Widget*>& getItems() const { return _pages; }
  // Null outside 0 ... count - 1.
  Widget* getItem(ssize_t index) const;

  // 0 without pages.
  ssize_t getCurrentPageIndex() const { return _curPageIdx; }
  // Shows the page at once (no event); indices outside the pages are ignored.
  void setCurrentPageIndex(ssize_t index);
  // Glides to the page; time <= 0 moves at once. Indices outside the pages
  // are ignored. The view's own glides (after a release) use the first form.
  virtual void scrollToPage(ssize_t index) { scrollToPage(index, kDefaultTurnTime); }
  virtual void scrollToPage(ssize_t index, float time);
  bool isAutoScrolling() const { return _isAutoScrolling; }

  // Drag distance that turns a page on release; half the view width unless set.
  void setCustomScrollThreshold(float points);
  float getCustomScrollThreshold() const { return _customScrollThreshold; }
  void setUsingCustomScrollThreshold(bool on) { _usingCustomScrollThreshold = on; }
  bool isUsingCustomScrollThreshold() const { return _usingCustomScrollThreshold; }
  void setChildFocusCancelOffset(float points) { _childFocusCancelOffset = points; }
  float getChildFocusCancelOffset() const { return _childFocusCancelOffset; }
  // No indicator is drawn; the setting is kept for the owner.
  void setIndicatorEnabled(bool on) { _indicatorEnabled = on; }
  bool isIndicatorEnabled() const { return _indicatorEnabled; }

  void addEventListener(const EventCallback& callback) { _eventCallback = callback; }

  // --- Touches ---------------------------------------------------------
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event) override;
  bool isScrollingWithTouch() const override;

  void update(float dt) override;
  using Widget::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

 protected:
  // Sizes and places the pages when something changed them.
  virtual void doLayout();
  void markLayoutDirty() { _doLayoutDirty = true; }
  // Moves every page by delta.x; stops at the first or last page, answering false then.
  virtual bool scrollPages(Vec2 delta);
  virtual void handlePressLogic(Touch* touch);
  virtual void handleMoveLogic(Touch* touch);
  // Chooses the page to glide to after the finger lifts.
  virtual void handleReleaseLogic(Touch* touch);
  virtual void updateAllPagesSize();
  virtual void updateAllPagesPosition();
  virtual void updateBoundaryPages();
  void onTouchHandedOver() override;
  void pageTurningEvent();
  float turnThreshold() const;
  float releaseSpeed() const;

  std::vector<Widget*> _pages;  // retained
  ssize_t _curPageIdx = 0;
  TouchDirection _touchMoveDirection = TouchDirection::LEFT;
  Widget* _leftBoundaryChild = nullptr;
  Widget* _rightBoundaryChild = nullptr;
  float _leftBoundary = 0;
  float _rightBoundary = 0;

  // The glide to a page.
  bool _isAutoScrolling = false;
  float _autoScrollDistance = 0;
  float _autoScrollSpeed = 0;
  TouchDirection _autoScrollDirection = TouchDirection::LEFT;

  bool _doLayoutDirty = true;
  float _customScrollThreshold = 0;
  bool _usingCustomScrollThreshold = false;
  float _childFocusCancelOffset = 10.0f;
  bool _indicatorEnabled = false;
  bool _touchMoved = false;
  EventCallback _eventCallback;

  struct MoveSample {
    float dx;
    float dt;
  };
  std::deque<MoveSample> _moveSamples;
  float _clock = 0;
  float _lastMoveClock = 0;

 private:
  void detachPage(Widget* page, bool cleanup);
};

}  // namespace engine::ui
