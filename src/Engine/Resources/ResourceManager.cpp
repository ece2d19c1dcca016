#include "Engine/Resources/ResourceManager.h"

namespace ZEL {

bool ResourceManager::Initialize() {
    return true;
}

void ResourceManager::LoadFolder(const std::string&) {}

void ResourceManager::Shutdown() {}

void ResourceManager::LoadSceneResources(const std::string&) {}

void ResourceManager::SaveSceneResources(const std::string&) {}

} // namespace ZEL
