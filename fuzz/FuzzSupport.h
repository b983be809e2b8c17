#pragma once
// What every fuzz target shares: a quiet engine (the readers log every bad
// input, which is what they should do), a headless GL context for the readers
// that make textures and sprites, and a scratch folder for readers that take a
// file name.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Log lines go nowhere: millions of inputs, most of them malformed.
void quietEngine();
// A current headless GL context (made once); false when none can be had.
bool headlessGL();
// Writes the input to <scratch>/<name> and returns the full path.
std::string writeScratch(const std::uint8_t* data, std::size_t size, const std::string& name);
// The scratch folder (per process, under the temp folder), with a slash.
const std::string& scratchDir();
// What a frame's end does: releases the objects made for this input.
void endOfInput();

}  // namespace fuzzing
