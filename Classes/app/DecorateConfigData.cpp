#include "app/DecorateConfigData.h"

#include "engine/base/Log.h"

void DecorateConfigData::init() {
  small = false;
  rotatable = true;
  zoomable = true;
  eatable = true;
  single = true;
  beginIndex = 0;
  totalCount = 0;
  name.clear();
}

// A trace for whoever reads the log; on a phone nobody sees standard output either.
void DecorateConfigData::display() const {
  engine::logDebug("rotatable:%d", rotatable ? 1 : 0);
  engine::logDebug("zoomable:%d", zoomable ? 1 : 0);
  engine::logDebug("beginIndex:%d", static_cast<int>(beginIndex));
  engine::logDebug("totalCount:%d", static_cast<int>(totalCount));
}
