#pragma once
// A horizontal carousel: pages narrower than the view sit side by side, the
// current one centred with its neighbours peeking in at the sides. The
// finger drags all pages together; on release the view glides to a page
// chosen by how far the current page was dragged from its resting place
// (a quarter page either way turns one page; forward from the last page
// wraps to the first). The first child of each page can be scaled by its
// distance from the centre (farScale one page away, centerScale centred).
//
//     auto* view = FlowPageView::create();
//     view->setContentSize(Size(600, 300));
//     view->pageSize = Size(300, 300);
//     view->addPage(page);   // a ui::Widget with the picture as its first child
//     view->pageChangedCallback = [](int page) { ... };

#include <functional>

#include "engine/ui/PageView.h"

class FlowPageView : public engine::ui::PageView {
 public:
  static FlowPageView* create();
  ~FlowPageView() override;
  bool init() override;

  // Glides to the page in 0.2 s, or in time seconds, and tells
  // pageChangedCallback; nothing for an index outside the pages. The glide's
  // steps are the page view's: each goes through scrollPages (clamp and
  // scaling), and the end raises the page-turning event.
  void scrollToPage(ssize_t index) override;
  void scrollToPage(ssize_t index, float time) override;
  void scrollToPageAnimation(ssize_t index, float time);
  // Applies the distance scaling again.
  void refresh();
  bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

  // The x at which the current page rests: (view width - page width) / 2.
  float centreX() const;

  std::function<void(int)> pageChangedCallback;
  engine::Vec2 pageOffset;
  engine::Size pageSize;  // zero: the view's own size
  float farScale = 1.0f;
  float centerScale = 1.0f;
  bool snapToNeighbour = true;

 protected:
  void doLayout() override;
  bool scrollPages(engine::Vec2 delta) override;
  void handleReleaseLogic(engine::Touch* touch) override;
  void updateAllPagesSize() override;
  void updateAllPagesPosition() override;

 private:
  ssize_t _snapTarget(float moved) const;
  ssize_t _dragTarget(float moved) const;
  ssize_t _lastIndex() const { return static_cast<ssize_t>(_pages.size()) - 1; }
};
