#pragma once
// What the picture tests share: small pictures written with stb_image_write and a resource
// manager over a data tree.
#include "Engine/Core/Singleton.h"
#include "Engine/Resources/ResourceManager.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ZEL::TestKit {

// Writes the pixels (rows top first, channels bytes each) as a PNG, making its folders; its path.
inline std::string WritePng(const std::filesystem::path& path, int width, int height, int channels,
                            const std::vector<uint8_t>& pixels) {
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels)) << path;
    return path.string();
}

// The same below the folder.
inline std::string WritePng(const TempDir& dir, const std::string& name, int width, int height, int channels,
                            const std::vector<uint8_t>& pixels) {
    return WritePng(dir.Path() / name, width, height, channels, pixels);
}

// The same as a JPEG of the best quality.
inline std::string WriteJpg(const TempDir& dir, const std::string& name, int width, int height, int channels,
                            const std::vector<uint8_t>& pixels) {
    std::filesystem::path path = dir.Path() / name;
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(stbi_write_jpg(path.c_str(), width, height, channels, pixels.data(), 100)) << path;
    return path.string();
}

// A resource manager with its importers over the current directory, shut down afterwards.
class ManagerScope {
public:
    ManagerScope() : mManager(GetSingleton<ResourceManager>()) { mManager->Initialize(); }
    ~ManagerScope() {
        mManager->Shutdown();
        DeleteSingletons();
    }
    ManagerScope(const ManagerScope&) = delete;
    ManagerScope& operator=(const ManagerScope&) = delete;

    ResourceManager* operator->() const { return mManager; }
    // Registers the whole tree without loading it, quietly.
    void Register() {
        TestKit::Printed([this] { mManager->LoadFolder("./data/"); });
    }

private:
    ResourceManager* mManager;
};

} // namespace ZEL::TestKit
