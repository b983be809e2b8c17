#pragma once
// A container for liquids: the water is clipped by a mask, drawn through a
// grid and ripples while it is poured.
//
//     auto* kettle = KettleNode::create(jug);
//     kettle->addWater("content/make/japanese/water.png", "content/make/japanese/water_mask.png", Vec2(80, 60));
//     kettle->pourWater();  // ripples, narrows in 2 s, stands lower 0.5 s later

#include <string>

#include "engine/scene/Grid.h"
#include "ui/ContainerNode.h"

class KettleNode : public ContainerNode {
 public:
  static KettleNode* create(engine::Node* owner);

  using ContainerNode::init;
  bool init(engine::Node* owner) override;

  // The clip (stencil: the mask; made once) moves to `position` and holds the
  // water, centred there, scaling from its lower left corner.
  void addWater(const std::string& waterImage, const std::string& maskImage, const engine::Vec2& position);
  // Ripples (8 waves for 3 s), narrows to (0.3, 1) in 2 s and 0.5 s later
  // stops rippling and stands at (1, 0.4): a lower water level. Without water
  // nothing happens.
  void pourWater();
  // waves != 0: one 3 s ripple of that many waves; 0: a gentle ripple forever.
  void waveWater(int waves);
  // The picture shown while pouring.
  void addPourWater(const std::string& image) { pourImage = image; }

  engine::NodeGrid* getWaterGrid() const { return waterGrid; }
  engine::Sprite* getWaterSprite() const { return waterSprite; }

 private:
  void _showWater(const std::string& image);

  engine::NodeGrid* waterGrid = nullptr;   // child of foodClip
  engine::Sprite* waterSprite = nullptr;   // child of waterGrid
  std::string waterImage;
  std::string pourImage;
};
