#pragma once
// Dresses a picture of a vessel (a bowl, a pot, a pan) with what cooking
// needs: a floor shadow that hides while the vessel is lifted, a food picture
// clipped by a mask, a shadow for the food, a picture in front of everything
// and a pour that tips the food out.
//
// The container is an invisible child of the vessel and puts every picture
// it makes straight on the vessel, so they move, scale and fade with it:
//   "shadow"      z -1, behind the vessel
//   "food_shadow" z 0
//   food clip     z 1, a clipping node at the vessel's origin
//   "front"       z 5
// It lives as long as the vessel does.

#include <string>

#include "engine/scene/ClippingNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class ContainerNode : public engine::Node {
 public:
  // Null when there is no vessel.
  static ContainerNode* create(engine::Node* owner);

  using engine::Node::init;
  // Keeps the vessel and joins it as a child (z-order 0).
  virtual bool init(engine::Node* owner);

  void addFront(const std::string& image);
  // At `position` in the vessel's coordinates.
  void addShadow(const std::string& image, const engine::Vec2& position);
  // Shows or hides the vessel's "shadow"; nothing when it has none.
  void showShadow(bool visible);
  // The first call makes the clip, stencilled by the mask (by the food picture
  // itself when maskImage is empty); later calls swap the food picture and
  // keep the first mask. `position` is in the clip's coordinates.
  void addFood(const std::string& foodImage, const std::string& maskImage, const engine::Vec2& position);
  void addFoodShadow(const std::string& image, const engine::Vec2& position);
  // The food and the food shadow shrink to 0.3 while moving by
  // (-/+0.3 w, -0.2 h) in 1 s (w x h the food's size; the shadow's own size
  // when there is no food), then fade out in 0.3 s. They stay, invisible.
  void pourFood(bool toLeft);

  engine::Node* getOwnerNode() const { return ownerNode; }
  engine::ClippingNode* getFoodClip() const { return foodClip; }
  engine::Sprite* getFoodSprite() const { return foodSprite; }

 protected:
  // Sprite of the image; null (logged by the loader) when it is missing.
  engine::Sprite* _makeSprite(const std::string& image) const;
  // Shows the whole of a new picture on the sprite; a missing one leaves it as it was.
  static void _showPicture(engine::Sprite* sprite, const std::string& image);

  engine::Node* ownerNode = nullptr;          // the vessel, also the parent
  engine::ClippingNode* foodClip = nullptr;   // child of the vessel
  engine::Sprite* foodSprite = nullptr;       // child of foodClip
};
