#pragma once
// Skeletal armatures (docs/formats.md, "Skeletal armatures").
//
// An export file holds armatures (bones with their setup pose and displays)
// and their movements (keyframes per bone). `ArmatureDataManager` loads
// exports and their atlases; `Armature` is the node that shows one armature,
// `Bone` one of its bones, `ArmatureAnimation` plays its movements.
//
//     auto* data = ArmatureDataManager::getInstance();
//     data->addArmatureFileInfo("truck/truck0.png", "truck/truck0.plist", "truck/truck.ExportJson");
//     Armature* truck = Armature::create("truck");
//     truck->getAnimation()->play("run");
//
// Space: the armature's origin is the bones' origin (keep its anchor at
// (0, 0)). Bones are nodes: a bone's position, rotation (degrees, clockwise),
// scale and opacity are its pose relative to its parent bone (the armature
// for root bones), written by the playing movement as the setup pose plus the
// keyframe offsets (scales multiplied). Bones are drawn one after the other in
// increasing local z-order (ties in file order), whatever their hierarchy;
// each draws its shown display centred on its origin, then the nodes added to
// it as children. A hidden bone hides its display, its children and its child
// bones. The armature's opacity and colour tint every display, and each
// display takes its bone's opacity and colour.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

// --- Data ---------------------------------------------------------------------

struct BoneData {
  std::string name;
  std::string parent;  // "" = root bone
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  int z = 0;
  std::vector<std::string> displays;  // atlas frame names
};

struct ArmatureData {
  std::string name;
  std::vector<BoneData> bones;  // in file order
  const BoneData* getBoneData(const std::string& name) const;
};

struct KeyFrameData {
  float frame = 0;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float opacity = 255;
  int display = 0;  // -1 hides the bone's display
  bool tween = true;
  std::string event;  // optional: told to the frame-event callback when the keyframe is reached
};

struct MovementBoneData {
  std::string name;
  std::vector<KeyFrameData> frames;  // sorted by frame
};

struct MovementData {
  std::string name;
  float duration = 0;  // frames
  bool loop = false;
  float blendFrames = 0;
  std::vector<MovementBoneData> bones;
  const MovementBoneData* getBoneData(const std::string& name) const;
};

struct AnimationData {
  std::string name;  // the armature's
  float frameRate = 60;
  std::vector<MovementData> movements;  // in file order
  const MovementData* getMovement(const std::string& name) const;
  size_t getMovementCount() const { return movements.size(); }
};

// Exports and their atlases by file. The atlas frames go into the sprite-frame
// cache; an export is read once however many atlases are registered with it.
class ArmatureDataManager {
 public:
  static ArmatureDataManager* getInstance();

  // Registers one atlas (plist and its sheet image) with the export. A
  // missing file writes the missing-file line; an export that cannot be read
  // writes "malformed armature export: <file> (<reason>)". True when the
  // export's data is there afterwards.
  bool addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                           const std::string& configFilePath);
  // The atlases are those the export lists under "atlases" (relative to its
  // folder), else name0.plist, name1.plist, ... beside it, as long as they exist.
  bool addArmatureFileInfo(const std::string& configFilePath);
  // Drops the export's armatures and movements and the frames of the atlases
  // registered with it (their textures stay in the texture cache).
  void removeArmatureFileInfo(const std::string& configFilePath);
  void removeAllArmatureFileInfo();
  bool isArmatureFileLoaded(const std::string& configFilePath) const;

  // Null when unknown.
  const ArmatureData* getArmatureData(const std::string& name) const;
  const AnimationData* getAnimationData(const std::string& name) const;
  // Shared: an armature keeps its data while it lives.
  std::shared_ptr<const ArmatureData> shareArmatureData(const std::string& name) const;
  std::shared_ptr<const AnimationData> shareAnimationData(const std::string& name) const;

 private:
  ArmatureDataManager() = default;
  struct FileInfo {
    std::vector<std::string> armatures;
    std::vector<std::string> atlases;  // plists as registered
  };
  bool loadExport(const std::string& configFilePath, const std::string& key, bool findAtlases);
  void registerAtlas(const std::string& key, const std::string& plistPath);

  std::map<std::string, FileInfo> _files;  // by the export's full path
  struct Entry {
    std::shared_ptr<const ArmatureData> armature;
    std::shared_ptr<const AnimationData> animation;
    std::string file;
  };
  std::map<std::string, Entry> _armatures;
};

// --- Nodes --------------------------------------------------------------------

class Armature;
class ArmatureAnimation;

enum MovementEventType { START = 0, COMPLETE = 1, LOOP_COMPLETE = 2 };

class Bone : public Node {
 public:
  // An empty bone (no displays) for Armature::addBone. Autoreleased.
  static Bone* create(const std::string& name);
  static Bone* create(const BoneData& data);
  bool initWithData(const BoneData& data);
  ~Bone() override;

  const BoneData& getBoneData() const { return _data; }
  Armature* getArmature() const { return _armature; }
  Bone* getParentBone() const;

  // Displays by index. A node display is drawn with its own transform
  // relative to the bone's origin. index < 0 or past the end appends; an
  // existing index is replaced (shown at once when it is the shown one).
  void addDisplay(Node* display, int index);
  // A sprite of the atlas frame; false (and nothing added) when the frame is unknown.
  bool addDisplay(const std::string& frameName, int index);
  // -1 hides the display. force: the choice holds against the movement's
  // display keyframes until the next movement starts. Unknown indexes are logged.
  void changeDisplayWithIndex(int index, bool force);
  int getDisplayIndex() const { return _displayIndex; }
  size_t getDisplayCount() const { return _displays.size(); }
  // The frame name of a sprite-frame display; "" for node displays.
  std::string getDisplayName(int index) const;
  Node* getDisplay(int index) const;
  // The shown display; null when hidden.
  Node* getDisplayRenderNode() const { return getDisplay(_displayIndex); }

  // When set, movements leave the bone's pose and display alone.
  void setIgnoreMovementBoneData(bool ignore) { _ignoreMovementData = ignore; }
  bool isIgnoreMovementBoneData() const { return _ignoreMovementData; }

  // The bone's transform into the armature's space, and its pose there
  // (x, y, rotation, scales; name and z of the bone).
  Mat4 getNodeToArmatureTransform() const;
  BoneData getWorldInfo() const;
  // A shown bone whose parent bones are all shown.
  bool isVisibleInArmature() const;

  // Adding a node that is already the bone's display (or child) does nothing.
  void addChild(Node* child, int localZOrder, int tag) override;
  void addChild(Node* child, int localZOrder, const std::string& name) override;
  using Node::addChild;

 private:
  friend class Armature;
  friend class ArmatureAnimation;
  struct Display {
    RefPtr<Node> node;
    std::string frameName;
  };
  bool isDisplayNode(const Node* node) const;
  void drawInArmature(Renderer* renderer, const Mat4& transform, uint32_t flags, uint8_t opacity,
                      const Color3B& color);

  BoneData _data;
  Armature* _armature = nullptr;
  unsigned _index = 0;  // place in the armature, for draw-order ties
  std::vector<Display> _displays;
  int _displayIndex = -1;
  bool _displayForced = false;
  bool _ignoreMovementData = false;
  // Movement state, kept by ArmatureAnimation.
  const MovementBoneData* _movementBone = nullptr;
  unsigned _movementSerial = 0;
  int _keyIndex = -1;
};

class ArmatureAnimation : public Ref {
 public:
  using MovementEventCallback =
      std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
  using FrameEventCallback = std::function<void(Bone* bone, const std::string& event, int originFrameIndex,
                                                int currentFrameIndex)>;

  ~ArmatureAnimation() override;

  // durationTo: frames to blend from the current pose into the movement's
  // first frame (-1: the movement's blendFrames). loop: -1 the movement's
  // own, 0 once, above 0 looping. An unknown movement is logged and nothing changes.
  void play(const std::string& movementName, int durationTo = -1, int loop = -1);
  void playWithIndex(int index, int durationTo = -1, int loop = -1);
  // Keeps the pose; not playing afterwards.
  void stop();
  void pause();
  void resume();
  // Jumps to a frame of the current movement (clamped to it), playing or paused.
  void gotoAndPlay(int frameIndex);
  void gotoAndPause(int frameIndex);

  size_t getMovementCount() const;
  // "" before the first movement.
  const std::string& getCurrentMovementID() const { return _movementID; }
  int getCurrentFrameIndex() const { return static_cast<int>(_currentFrame); }
  float getCurrentFrame() const { return _currentFrame; }
  // A movement runs: started, not paused, stopped or completed.
  bool isPlaying() const { return _playing && !_paused; }
  bool isPause() const { return _paused; }
  bool isComplete() const { return _complete; }
  // Time factor (0 or more).
  void setSpeedScale(float scale) { _speedScale = scale < 0 ? 0 : scale; }
  float getSpeedScale() const { return _speedScale; }
  const AnimationData* getAnimationData() const { return _data.get(); }

  // Events are told in the armature's update after they happen (START in the
  // first update after play).
  void setMovementEventCallFunc(const MovementEventCallback& cb) { _movementCallback = cb; }
  void setFrameEventCallFunc(const FrameEventCallback& cb) { _frameCallback = cb; }

  // Advances by dt seconds at the export's frame rate; the armature calls it every frame.
  void update(float dt);

 private:
  friend class Armature;
  ArmatureAnimation(Armature* armature, std::shared_ptr<const AnimationData> data);
  void start(const MovementData* movement, int durationTo, int loop);
  void applyPose(bool blending);
  void bindBone(Bone* bone);
  void flushEvents();

  Armature* _armature;
  std::shared_ptr<const AnimationData> _data;
  const MovementData* _movement = nullptr;
  std::string _movementID;
  unsigned _serial = 0;
  float _currentFrame = 0;
  bool _loop = false;
  bool _playing = false;
  bool _paused = false;
  bool _complete = false;
  float _speedScale = 1;
  float _blendFrames = 0, _blendElapsed = 0;
  struct Pose {
    float x, y, rotation, scaleX, scaleY, opacity;
  };
  std::vector<Pose> _blendFrom;  // per bone of the armature, while blending
  struct FrameEvent {
    RefPtr<Bone> bone;
    std::string name;
    int origin, current;
  };
  std::vector<std::pair<MovementEventType, std::string>> _movementEvents;
  std::vector<FrameEvent> _frameEvents;
  MovementEventCallback _movementCallback;
  FrameEventCallback _frameCallback;
};

class Armature : public Node {
 public:
  // Null (and "armature not found: <name>") when no loaded export has it.
  static Armature* create(const std::string& name);
  bool initWithName(const std::string& name);
  ~Armature() override;

  const std::string& getArmatureName() const { return _data->name; }
  const ArmatureData* getArmatureData() const { return _data.get(); }
  ArmatureAnimation* getAnimation() const { return _animation.get(); }

  Bone* getBone(const std::string& name) const;
  const std::map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
  // In file order, added bones last.
  std::vector<Bone*> getBones() const;
  // Under the named bone, or at the root when there is none; the bone's pose
  // at that moment becomes its setup pose. A name already in use is logged
  // and the bone not added.
  void addBone(Bone* bone, const std::string& parentName);

  // The displays' box in the armature's own space, and mapped into the
  // parent's (Node::getBoundingBox would give the content rectangle at the
  // origin instead). The content size is the box's size.
  Rect getBoundingBoxInArmature() const;
  Rect getBoundingBox() const override;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  using Node::visit;

 private:
  friend class ArmatureAnimation;
  void updateContentSize();
  std::vector<bool> chainsEndingAtTheRoot(const std::vector<Bone*>& bones) const;

  std::shared_ptr<const ArmatureData> _data;
  RefPtr<ArmatureAnimation> _animation;
  std::vector<RefPtr<Bone>> _bones;
  std::map<std::string, Bone*> _boneDic;
};

}  // namespace engine
