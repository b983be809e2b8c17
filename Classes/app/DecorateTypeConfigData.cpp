#include "app/DecorateTypeConfigData.h"

#include <cstdio>

void DecorateTypeConfigData::init() {
  decTypeName.clear();
  decPath.clear();
  decIconName.clear();
}

void DecorateTypeConfigData::display() const {
  std::printf("decTypeName:%s\ndecPath:%s\ndecIconName:%s\n", decTypeName.c_str(), decPath.c_str(),
              decIconName.c_str());
}
