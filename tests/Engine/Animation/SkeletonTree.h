#pragma once
// The fixture of the skeleton tests: a copy of the shipped data tree as the current directory, a
// GL context for the atlas pages' textures, and a resource manager that has written the lists
// and registered data/Animations/ and data/Spine/ as start-up does.
#include "Engine/Animation/SpineData.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Resources/Importers.h"
#include "Engine/Resources/ResourceManager.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZEL {

class SkeletonTree : public testing::Test {
protected:
    void SetUp() override {
        mWindow = std::make_unique<TestKit::GLWindow>();
        if (!mWindow->Available())
            GTEST_SKIP() << "no OpenGL 3.3 context here";
        mTree = std::make_unique<TestKit::DataTreeCopy>();
        mManager = GetSingleton<ResourceManager>();
        TestKit::Printed([&] {
            mManager->Initialize();
            mManager->LoadFolder("./data/Animations/");
            mManager->LoadFolder("./data/Spine/");
        });
    }
    void TearDown() override {
        if (mManager)
            mManager->Shutdown();
        DeleteSingletons();
        mTree.reset();
        mWindow.reset();
    }

    SpineImporter* Importer() { return dynamic_cast<SpineImporter*>(mManager->mImporters[".spine"]); }

    std::unique_ptr<TestKit::GLWindow> mWindow;
    std::unique_ptr<TestKit::DataTreeCopy> mTree;
    ResourceManager* mManager = nullptr;
};

} // namespace ZEL
