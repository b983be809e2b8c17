#pragma once
// The game state: what one scene leaves for a later one (above all the
// chosen style), and accessors for a few keys of the persistent store.

#include <cstdint>
#include <string>

#include "app/FoodData.h"
#include "app/SingleTon.h"

// The style the player chose.
enum PackageStyle : int32_t { Regular = 0, Japanese = 1 };

class GameDataManager : public SingleTon<GameDataManager> {
 public:
  GameDataManager() = default;
  virtual ~GameDataManager() = default;

  // Start-up hook of the loading scene; nothing to do.
  void setup() {}

  // Persisted; every setter flushes the store.
  void setCoint(float coins);        // "Coint", default 0
  float getCoint();
  void setBoxName(const std::string& name);  // "Box", default empty
  std::string getBoxName();
  void setFirstTimePrice(bool value);  // "FirstTime", default true
  bool getFirstTimePrice();
  // "Price" followed by the number in decimal (Price3).
  void setPriceDataString(int number, const std::string& value);
  std::string getPriceDataString(int number);
  void setPriceData(int number, const FoodData& data);
  FoodData getPriceData(int number);

  bool decorationFlag = false;
  // The player finished a snack and asked for the next one.
  bool snackFinished = false;
  // 1: the regular decoration scene's back button first resets the decoration.
  int32_t decorateSubMode = 0;
  // A PackageStyle: 0 regular, 1 Japanese.
  int32_t packageStyle = Regular;
  // The chosen share background; -1 for none.
  int32_t backgroundIndex = 0;
};
