#include "app/DecorateConfigData.h"

#include <cstdio>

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

void DecorateConfigData::display() const {
  std::printf("rotatable:%d\nzoomable:%d\nbeginIndex:%d\ntotalCount:%d\n", rotatable ? 1 : 0,
              zoomable ? 1 : 0, static_cast<int>(beginIndex), static_cast<int>(totalCount));
}
