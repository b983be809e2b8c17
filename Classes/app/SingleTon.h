#pragma once
// Base of the game's services: getInstance() returns one function-local
// instance, made on the first call and destroyed at process exit.

template <class T>
class SingleTon {
 public:
  static T* getInstance() {
    // Value-initialised: fields the constructor does not set start at zero.
    static T instance{};
    return &instance;
  }

 protected:
  SingleTon() = default;
  ~SingleTon() = default;
};
