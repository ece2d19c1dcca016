/*
 * Checks who owns the object inside a resource handle, which type names handles and importers
 * report, and what importers return without a resource manager. Ownership is observed through a
 * small type that counts its destructor calls. The tests use no fixture, so those that work with
 * importers delete the singletons themselves at the end.
 */
#include "Engine/Animation/SpineData.h"
#include "Engine/Audio/Sound.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Graphics/FontInfo.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Resources/Importers.h"
#include "Engine/Resources/Resource.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZEL {
namespace {

// Shared by the tests, so each sets it to 0 just before the call whose deletions it counts.
int gDeleted = 0;
struct Counted : IBase {
    ~Counted() override { ++gDeleted; }
};

// Replacing the data empties the handle either way; the flag decides only whether the old object
// is deleted with it.
TEST(ResourceHandle, SetDataDeletesTheHeldObjectOnlyWhenAsked) {
    struct SetCase {
        bool deleteOld;
        int deleted;
    };
    for (const SetCase& c : {SetCase{true, 1}, SetCase{false, 0}}) {
        TResource<Counted> handle;
        auto* held = new Counted();
        handle.SetData(held, false);
        gDeleted = 0;
        handle.SetData(nullptr, c.deleteOld);
        EXPECT_EQ(gDeleted, c.deleted);
        EXPECT_EQ(handle.GetData(), nullptr);
        // Without deletion the object has left the handle and belongs to the caller again, so the
        // test has to free it.
        if (!c.deleteOld)
            delete held;
    }
}

// The flag of SetData concerns the object being replaced. Whatever is held at the end goes with
// the handle.
TEST(ResourceHandle, DeletingTheHandleDeletesItsObject) {
    auto handle = std::make_unique<TResource<Counted>>();
    handle->SetData(new Counted(), false);
    gDeleted = 0;
    handle.reset();
    EXPECT_EQ(gDeleted, 1);
}

// The record name of a handle keeps the closing bracket of the template, so Texture> is the handle
// and Texture the class. Code that wants the class name has to ask GetResourceTypeName.
TEST(ResourceHandle, TypeNameEndsInAngleBracketWhileResourceTypeIsTheClass) {
    TResource<Texture> handle;
    EXPECT_EQ(TypeName<TResource<Texture>>(), "Texture>");
    EXPECT_EQ(handle.GetType()->mName, "Texture>");
    ASSERT_NE(handle.GetType()->mParent, nullptr);
    EXPECT_EQ(handle.GetType()->mParent->mName, "IResource");
    EXPECT_STREQ(handle.GetResourceTypeName(), "Texture");
}

// An empty handle already knows its resource type before any data is loaded, and it must agree
// with the importer that made it.
TEST(ResourceImporters, CreateEmptyGivesAnEmptyHandleOfTheImportersType) {
    struct ImporterCase {
        std::unique_ptr<IResourceImporter> importer;
        const char* typeName;
    };
    ImporterCase cases[8];
    cases[0] = {std::make_unique<TextureImporter>(), "Texture"};
    cases[1] = {std::make_unique<TextureAtlasImporter>(), "TextureAtlas"};
    cases[2] = {std::make_unique<ModelImporter>(), "Model"};
    cases[3] = {std::make_unique<ShaderImporter>(), "Shader"};
    cases[4] = {std::make_unique<ShaderProgramImporter>(), "ShaderProgram"};
    cases[5] = {std::make_unique<SoundImporter>(), "Sound"};
    cases[6] = {std::make_unique<SpineImporter>(), "SpineData"};
    cases[7] = {std::make_unique<FontImporter>(), "FontInfo"};
    for (const ImporterCase& c : cases) {
        // CreateEmpty returns a plain pointer that the caller has to free, so it goes straight
        // into a unique_ptr.
        std::unique_ptr<IResource> handle(c.importer->CreateEmpty());
        ASSERT_NE(handle, nullptr) << c.typeName;
        EXPECT_EQ(handle->GetData(), nullptr) << c.typeName;
        EXPECT_STREQ(handle->GetResourceTypeName(), c.typeName);
        EXPECT_STREQ(c.importer->GetResourceTypeName(), c.typeName);
        EXPECT_EQ(handle->GetType()->mName, std::string(c.typeName) + ">");
        EXPECT_EQ(c.importer->GetType()->mParent->mName, "IResourceImporter");
    }
    DeleteSingletons();
}

// Without a sound from the mixer the import still returns a Sound. Its path is kept with the
// slashes turned into backslashes, while mSound stays null.
TEST(ResourceImporters, SoundKeepsItsParsedPathWithoutMixerSound) {
    SoundImporter importer;
    std::unique_ptr<IResource> handle(importer.Import("./data/Music_Sounds/Jump.mp3"));
    auto* sound = dynamic_cast<Sound*>(handle->GetData());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->mPath.mFullPath, ".\\data\\Music_Sounds\\Jump.mp3");
    EXPECT_EQ(sound->mSound, nullptr);
    DeleteSingletons();
}

} // namespace
} // namespace ZEL
