#pragma once
// Shows its children only where its stencil node draws (or only where it does
// not, when inverted), through the stencil buffer of the target being drawn
// into: the screen or a render texture with a stencil attachment.
//
// The stencil node is drawn into one bit of the stencil buffer only (no
// colour, no depth), in the clipping node's space. With an alpha threshold
// below 1 its sprites and labels draw with the alpha-test program, so that
// only texels whose alpha is above the threshold count. Nested clipping nodes
// take one bit each and show the intersection. A target without stencil bits
// (logged once) draws the children unclipped.

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);

  ClippingNode() = default;
  ~ClippingNode() override;
  bool init() override;
  virtual bool init(Node* stencil);

  // Retained; it enters and exits with the clipping node.
  Node* getStencil() const { return _stencil; }
  void setStencil(Node* stencil);
  // 1 (the default): every drawn pixel of the stencil counts.
  float getAlphaThreshold() const { return _alphaThreshold; }
  void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
  bool isInverted() const { return _inverted; }
  void setInverted(bool inverted) { _inverted = inverted; }

  using Node::visit;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;

 private:
  void visitChildren(Renderer* renderer, uint32_t flags);

  Node* _stencil = nullptr;
  float _alphaThreshold = 1;
  bool _inverted = false;
};

}  // namespace engine
