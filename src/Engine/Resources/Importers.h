#pragma once
// Importers turn one kind of file into its object and wrap it in a new handle. The resource
// manager keeps one importer object per extension and calls CreateEmpty when it registers a
// file and Import when it loads one.
#include "Engine/Core/Base.h"
#include "Engine/Resources/Resource.h"

#include <map>
#include <string>

namespace ZEL {

class IResourceImporter : public IBase {
public:
    ZEL_TYPE(IResourceImporter, IBase)

    // A new handle holding no object.
    virtual IResource* CreateEmpty() = 0;
    // A new handle holding a new object made from the file; never null, whatever the file holds.
    virtual IResource* Import(const char* path) = 0;
    // The type name of the class made, the key of the manager's inner map.
    virtual const char* GetResourceTypeName() const = 0;
};

// ".png", ".jpg".
class TextureImporter : public IResourceImporter {
public:
    ZEL_TYPE(TextureImporter, IResourceImporter)
    IResource* CreateEmpty() override;
    IResource* Import(const char* path) override;
    const char* GetResourceTypeName() const override;
};

// ".atlas".
class TextureAtlasImporter : public IResourceImporter {
public:
    ZEL_TYPE(TextureAtlasImporter, IResourceImporter)
    IResource* CreateEmpty() override;
    IResource* Import(const char* path) override;
    const char* GetResourceTypeName() const override;
};

// ".model": every such file is the unit quad; its content is not read.
class ModelImporter : public IResourceImporter {
public:
    ZEL_TYPE(ModelImporter, IResourceImporter)
    IResource* CreateEmpty() override;
    IResource* Import(const char* path) override;
    const char* GetResourceTypeName() const override;
};

// ".vert", ".frag": compiled as a fragment shader only for ".frag" exactly.
class ShaderImporter : public IResourceImporter {
public:
    ZEL_TYPE(ShaderImporter, IResourceImporter)
    IResource* CreateEmpty() override;
    IResource* Import(const char* path) override;
    const char* GetResourceTypeName() const override;
};

// ".shader": JSON {"VertexShader", "PixelShader"} naming two shader files by file name.
class ShaderProgramImporter : public IResourceImporter {
public:
    ZEL_TYPE(ShaderProgramImporter, IResourceImporter)
    IResource* CreateEmpty() override;
    IResource* Import(const char* path) override;
    const char* GetResourceTypeName() const override;
};

// ".mp3", ".wav".
class SoundImporter : public IResourceImporter {
public:
    ZEL_TYPE(SoundImporter, IResourceImporter)
    IResource* CreateEmpty() override;
    IResource* Import(const char* path) override;
    const char* GetResourceTypeName() const override;
};

// ".spine": the skeletal-animation lists, read at the scale their table gives.
class SpineImporter : public IResourceImporter {
public:
    ZEL_TYPE(SpineImporter, IResourceImporter)
    IResource* CreateEmpty() override;
    IResource* Import(const char* path) override;
    const char* GetResourceTypeName() const override;

    // Read and write "./data/Animations/AnimationsScales.json", [{"Animation", "Scale"}] or null.
    // A list without an entry is read at 0.01 and gains the entry on import.
    void LoadScales();
    void SaveScales();

    // Scale by list path, compared byte by byte.
    std::map<std::string, float> mScales;
};

// ".font".
class FontImporter : public IResourceImporter {
public:
    ZEL_TYPE(FontImporter, IResourceImporter)
    IResource* CreateEmpty() override;
    IResource* Import(const char* path) override;
    const char* GetResourceTypeName() const override;
};

} // namespace ZEL
