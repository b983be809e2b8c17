#pragma once
// Reference counting for every engine object.
//
// An object starts with one reference owned by whoever made it. `autorelease`
// hands that reference to the current pool, which releases it when the pool is
// drained (once per frame by the director). Containers (children of a node,
// actions, listeners) retain what they hold.
//
// The create convention of the game:
//
//     static Foo* create() { return engine::createObject<Foo>(); }
//
// allocates without throwing, runs the virtual `init()` and autoreleases the
// object, or deletes it and returns null when `init()` fails.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  void release();
  Ref* autorelease();
  unsigned int getReferenceCount() const { return _referenceCount; }

 protected:
  Ref();

 private:
  unsigned int _referenceCount = 1;
};

// The pool of objects whose creation reference is released at the next drain.
class AutoreleasePool {
 public:
  static AutoreleasePool* getInstance();
  void addObject(Ref* object);
  // Releases every object added since the last drain. Objects added while
  // draining go to the next drain.
  void clear();
  bool contains(const Ref* object) const;
  size_t size() const { return _objects.size(); }

 private:
  std::vector<Ref*> _objects;
  bool _clearing = false;
};

// Runs init() with the given arguments: the common create convention.
template <class T, class... Args>
T* createObject(Args&&... args) {
  T* object = new (std::nothrow) T();
  if (object && object->init(std::forward<Args>(args)...)) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

// Holds one reference for as long as it lives.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }  // NOLINT(implicit)
  RefPtr(const RefPtr& o) : _p(o._p) { if (_p) _p->retain(); }
  RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
  ~RefPtr() { if (_p) _p->release(); }
  RefPtr& operator=(const RefPtr& o) { reset(o._p); return *this; }
  RefPtr& operator=(RefPtr&& o) noexcept {
    if (this != &o) { if (_p) _p->release(); _p = o._p; o._p = nullptr; }
    return *this;
  }
  RefPtr& operator=(T* p) { reset(p); return *this; }
  void reset(T* p = nullptr) {
    if (p) p->retain();
    if (_p) _p->release();
    _p = p;
  }
  T* get() const { return _p; }
  T* operator->() const { return _p; }
  T& operator*() const { return *_p; }
  explicit operator bool() const { return _p != nullptr; }
  operator T*() const { return _p; }  // NOLINT(implicit)

 private:
  T* _p = nullptr;
};

// Safe replacement of a retained member: retains the new one first.
template <class T>
inline void setRetained(T*& member, T* value) {
  if (member == value) return;
  if (value) value->retain();
  if (member) member->release();
  member = value;
}

}  // namespace engine
