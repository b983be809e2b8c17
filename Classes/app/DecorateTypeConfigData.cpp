#include "app/DecorateTypeConfigData.h"

#include "engine/base/Log.h"

void DecorateTypeConfigData::init() {
  decTypeName.clear();
  decPath.clear();
  decIconName.clear();
}

// A trace for whoever reads the log; on a phone nobody sees standard output either.
void DecorateTypeConfigData::display() const {
  engine::logDebug("decTypeName:%s", decTypeName.c_str());
  engine::logDebug("decPath:%s", decPath.c_str());
  engine::logDebug("decIconName:%s", decIconName.c_str());
}
