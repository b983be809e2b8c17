/*
 * Keeps a few values under fixed keys of UserDefault and holds no copy of them, so each getter
 * asks the store. Food records travel through FoodData's text form on top of the price string
 * accessors.
 */
#include "app/GameDataManager.h"

#include "engine/platform/UserDefault.h"

using engine::UserDefault;

namespace {
std::string priceKey(int number) { return "Price" + std::to_string(number); }
}  // namespace

void GameDataManager::setCoint(float coins) {
  // The getter must use the same spelling; changing it would orphan the coins already saved.
  UserDefault::getInstance()->setFloatForKey("Coint", coins);
  UserDefault::getInstance()->flush();
}

float GameDataManager::getCoint() { return UserDefault::getInstance()->getFloatForKey("Coint", 0); }

void GameDataManager::setBoxName(const std::string& name) {
  UserDefault::getInstance()->setStringForKey("Box", name);
  UserDefault::getInstance()->flush();
}

std::string GameDataManager::getBoxName() {
  return UserDefault::getInstance()->getStringForKey("Box", "");
}

void GameDataManager::setFirstTimePrice(bool value) {
  UserDefault::getInstance()->setBoolForKey("FirstTime", value);
  UserDefault::getInstance()->flush();
}

bool GameDataManager::getFirstTimePrice() {
  // An absent key reads as true, so the flag holds until false is stored.
  return UserDefault::getInstance()->getBoolForKey("FirstTime", true);
}

void GameDataManager::setPriceDataString(int number, const std::string& value) {
  UserDefault::getInstance()->setStringForKey(priceKey(number), value);
  UserDefault::getInstance()->flush();
}

std::string GameDataManager::getPriceDataString(int number) {
  return UserDefault::getInstance()->getStringForKey(priceKey(number), "");
}

void GameDataManager::setPriceData(int number, const FoodData& data) {
  setPriceDataString(number, data.convertToString());
}

FoodData GameDataManager::getPriceData(int number) {
  // Text with fewer than seven fields gives the default record, not an error.
  return FoodData::convertToFoodData(getPriceDataString(number));
}
