/*
 * Counts references on an object, which deletes itself when release brings the count to zero, and
 * keeps one shared pool whose clear releases once per autorelease call.
 */
#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Ref::Ref() = default;
Ref::~Ref() = default;

void Ref::retain() { ++_referenceCount; }

void Ref::release() {
  if (_referenceCount == 0) {
    logWarning("engine: release of an object with no references");
    return;
  }
  if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance()->addObject(this);
  return this;
}

AutoreleasePool* AutoreleasePool::getInstance() {
  static AutoreleasePool pool;
  return &pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
  if (_clearing) return;
  _clearing = true;
  std::vector<Ref*> objects;
  // Swapping first lets a destructor call autorelease during the loop: the new entry waits in
  // _objects for the next clear, and the list being walked does not change.
  objects.swap(_objects);
  for (Ref* o : objects) o->release();
  _clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
