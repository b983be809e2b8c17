/*
 * Gives fuzz targets their shared set-up, made once on first use, and the per-input steps of
 * writing a file and emptying the autorelease pool.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

namespace fuzzing {

void quietEngine() {
  engine::setLogToStderr(false);
  engine::setTerminalLogLevel(engine::LogLevel::Error);
}

bool headlessGL() {
  // The static allows one attempt per process, so a failure is remembered as well.
  static engine::GLView* view = [] {
    engine::GLView* v = engine::GLView::createHeadless("fuzz", 64, 64);
    if (v) {
      v->retain();
      engine::Director::getInstance()->setOpenGLView(v);
    }
    return v;
  }();
  return view != nullptr;
}

const std::string& scratchDir() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() / ("snack-fuzz-" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string writeScratch(const std::uint8_t* data, std::size_t size, const std::string& name) {
  std::string path = scratchDir() + name;
  // Opening with "wb" empties the file, so no bytes of a longer earlier input remain. If it cannot
  // be opened, the path is returned all the same.
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

void endOfInput() { engine::AutoreleasePool::getInstance()->clear(); }

}  // namespace fuzzing
