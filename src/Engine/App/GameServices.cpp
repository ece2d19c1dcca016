/*
 * Keeps the one pointer through which the engine reaches the game's services, and answers with a
 * default object while that pointer is null.
 */
#include "Engine/App/GameServices.h"

#include "Engine/Core/UserSettings.h"

namespace ZEL {

namespace {

GameServices* gInstalled = nullptr;

} // namespace

std::string GameServices::CurrentLanguage() {
    return UserSettings::ReadLanguage().value_or(std::string());
}

GameServices& GetGameServices() {
    static GameServices defaults;
    return gInstalled ? *gInstalled : defaults;
}

void InstallGameServices(GameServices* services) {
    gInstalled = services;
}

} // namespace ZEL
