#pragma once
// Paints by revealing a hidden picture: a transparent canvas, centred on the
// node, onto which each brush stamp copies the target's pixels lying under
// the brush. Stamping along a path makes the target appear along it;
// paint(file) shows a whole picture at once.
//
//     auto* painter = ScribbleNode::create(snackSize);
//     parent->addChild(painter);
//     painter->useTarget("decoration/mayonnaise.png");   // lined up with the canvas
//     painter->useBrush("content/brush.png", Scribble::BrushType::Replace, 1.0f);
//     painter->paint(worldPoint);                         // on the canvas when it returns
//
// Canvas coordinates have their origin at the canvas's bottom-left corner;
// targets and stamps are placed in them. Targets made from files are kept
// for the painter's life, one per file name.

#include <map>
#include <string>
#include <vector>

#include "Depends/Extension/MyRenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "v2.0/Scribble.h"

class ScribbleNode : public engine::Node {
 public:
  static ScribbleNode* create(const engine::Size& size);

  ScribbleNode();
  ~ScribbleNode() override;

  virtual void paint(engine::Sprite* sprite);
  // The whole picture, its bottom-left corner on the canvas's.
  virtual void paint(const std::string& imageFile);
  virtual void paint(const engine::Vec2& worldPoint);
  virtual void paint(const engine::Vec2& from, const engine::Vec2& to);
  virtual void paint(const std::vector<engine::Vec2>& worldPoints);
  using engine::Node::init;
  virtual bool init(const engine::Size& size);

  // The brush image at a scale (drawn scaled into a texture of its own unless
  // the scale is 1); false for an empty name or a picture that does not load.
  bool useBrush(const std::string& imageFile, Scribble::BrushType type, float scale = 1.0f);
  bool useBrush(Scribble::BrushType type);
  // Makes the file's target on first use, at the position (the canvas centre
  // when none is given); an existing one stays where it is.
  bool addTarget(const std::string& imageFile, const engine::Vec2& position);
  bool addTarget(const std::string& imageFile);
  // With a position the file's target moves there; without, it keeps its own.
  bool useTarget(const std::string& imageFile, const engine::Vec2& position);
  bool useTarget(const std::string& imageFile);
  bool useTarget(engine::Sprite* target, const engine::Vec2& position);
  bool useTarget(engine::Sprite* target);

  // Full opacity, white tint, cleared to transparent.
  bool resetCanvas();
  bool setBrushSolid(bool solid, float rate);
  bool setBrushAlphaTestValue(float value);
  void antiAliasing();
  void disAntiAliasing();
  void setAntiAliasingBrush(bool on);

  MyRenderTexture* getCanvas() const { return canvas; }
  Scribble* getScribble() const { return scribble; }
  // The target sprite made for the file; null when none was.
  engine::Sprite* getTargetFor(const std::string& imageFile) const;

 private:
  std::map<std::string, engine::RefPtr<engine::Sprite>> targets;
  MyRenderTexture* canvas = nullptr;
  engine::Size canvasSize;
  Scribble* scribble = nullptr;
};
