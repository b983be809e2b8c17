#pragma once
// A scene's name shown in the middle of its content layer.

#include <string>

class ExtensionScene;

void addSceneTitle(ExtensionScene* scene, const std::string& title);
