#pragma once
// Placeholder until the GL layer lands.
#include "engine/Ref.h"
namespace engine {
class GLProgram : public Ref {};
}  // namespace engine
