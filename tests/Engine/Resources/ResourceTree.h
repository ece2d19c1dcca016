#pragma once
// The fixture of the resource tests: a data tree of the test's own as the current directory,
// and a resource manager with its importers, shut down and deleted afterwards.
#include "Engine/Core/Singleton.h"
#include "Engine/Resources/ResourceManager.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZEL {

class ResourceTree : public testing::Test {
protected:
    void SetUp() override {
        mCwd = std::make_unique<TestKit::ScopedCwd>(mDir.Path());
        mManager = GetSingleton<ResourceManager>();
        mManager->Initialize();
    }
    void TearDown() override {
        mManager->Shutdown();
        DeleteSingletons();
        mCwd.reset();
    }
    void Write(const std::string& relative, const std::string& content = "x") { mDir.Write(relative, content); }
    // Registers the whole tree, returning what it printed.
    std::string Register() {
        return TestKit::Printed([this] { mManager->LoadFolder("./data/"); });
    }
    IResource* Filed(const std::string& type, const std::string& key) {
        auto& filed = mManager->mResources[type];
        auto it = filed.find(key);
        return it == filed.end() ? nullptr : it->second;
    }

    TestKit::TempDir mDir;
    std::unique_ptr<TestKit::ScopedCwd> mCwd;
    ResourceManager* mManager = nullptr;
};

} // namespace ZEL
