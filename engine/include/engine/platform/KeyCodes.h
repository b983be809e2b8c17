#pragma once
// Key codes the GL view hands to its key callback. The back key is the one the
// game listens to; on a desktop Escape and Backspace stand in for it.

namespace engine {

constexpr int kKeyCodeNone = 0;
constexpr int kKeyCodeBack = 6;
constexpr int kKeyCodeMenu = 15;
constexpr int kKeyCodeSpace = 59;
constexpr int kKeyCodeEnter = 164;
constexpr int kKeyCodeLeftArrow = 26;
constexpr int kKeyCodeRightArrow = 27;
constexpr int kKeyCodeUpArrow = 28;
constexpr int kKeyCodeDownArrow = 29;

}  // namespace engine
