#include "Engine/Resources/Importers.h"

#include "Engine/Animation/SpineData.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Audio/Sound.h"
#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/Factory.h"
#include "Engine/Core/JsonRead.h"
#include "Engine/Graphics/FontInfo.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Graphics/Texture.h"
#include "Engine/Graphics/TextureAtlas.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/Audio/System.h"

#include <optional>
#include <sstream>

namespace ZEL {
namespace {

constexpr const char* kShaderFolder = "./data/Shaders/1st/";
constexpr const char* kScaleTable = "./data/Animations/AnimationsScales.json";

// Made through the factory, as every engine object is; a plain new only if a foreign creator
// was filed under the type's name.
template <class T>
T* MakeObject() {
    T* object = GetSingleton<Factory>()->Create<T>();
    return object ? object : new T();
}

template <class T>
TResource<T>* NewHandle(T* object) {
    TResource<T>* handle = MakeObject<TResource<T>>();
    handle->SetData(object, false);
    return handle;
}

// True when the manager's importer for the name's extension makes shaders.
bool NamesShaderFile(const std::string& name) {
    const auto& importers = GetSingleton<ResourceManager>()->mImporters;
    auto it = importers.find(FilePath(name.c_str()).mExtension);
    return it != importers.end() && TypeName<Shader>() == it->second->GetResourceTypeName();
}

// The two file names of a ".shader" file; a name that cannot be read stays empty, reported.
void ReadProgramFile(const char* path, std::string& vertex, std::string& pixel) {
    std::optional<std::string> text = ReadDataFile(path ? path : "", "the program has no shaders");
    if (!text)
        return;
    std::string why;
    std::optional<json> parsed = ParseJson(*text, &why);
    if (!parsed) {
        DebugPrint("Resource Manager: Shader Program Importer: %s is not valid JSON (%s); the program has no shaders.\n",
                   path, why.c_str());
        return;
    }
    const json& document = *parsed;
    JsonFileScope scope(path);
    const char* keys[2] = {"VertexShader", "PixelShader"};
    std::string* names[2] = {&vertex, &pixel};
    for (int i = 0; i < 2; ++i)
        if (ReadKey(document, keys[i], *names[i], "ShaderProgram") && names[i]->empty())
            ReportJsonKey("ShaderProgram", keys[i], "is empty");
}

// The shader a program names, loaded when registered and present; else the registration in
// ./data/Shaders/1st/, which leaves the program without it for now.
Shader* FindProgramShader(const char* programPath, const std::string& name, const char* missingLine) {
    if (name.empty())
        return nullptr;
    if (!LiesInDataTree(std::string(kShaderFolder) + name)) {
        DebugPrint("Resource Manager: Shader Program Importer: %s names \"%s\", a path that leaves ./data/; refused.\n",
                   programPath, name.c_str());
        return nullptr;
    }
    if (!NamesShaderFile(name)) {
        // Registering it would move another resource's entry to a folder where it is not.
        DebugPrint("Resource Manager: Shader Program Importer: %s names \"%s\", which is not a shader file.\n",
                   programPath, name.c_str());
        return nullptr;
    }
    ResourceManager* manager = GetSingleton<ResourceManager>();
    TResource<Shader>* handle = manager->GetResource<Shader>(name.c_str());
    if (handle && handle->mData)
        return handle->mData;
    DebugPrint("%s\n", missingLine);
    IResource* fallback = manager->LoadResource((kShaderFolder + name).c_str(), false, true);
    handle = dynamic_cast<TResource<Shader>*>(fallback);
    return handle ? handle->mData : nullptr;
}

} // namespace

IResource* TextureImporter::CreateEmpty() { return NewHandle<Texture>(nullptr); }
const char* TextureImporter::GetResourceTypeName() const { return TypeName<Texture>().c_str(); }
IResource* TextureImporter::Import(const char* path) {
    Texture* texture = MakeObject<Texture>();
    texture->LoadFromFile(path);
    return NewHandle(texture);
}

IResource* TextureAtlasImporter::CreateEmpty() { return NewHandle<TextureAtlas>(nullptr); }
const char* TextureAtlasImporter::GetResourceTypeName() const { return TypeName<TextureAtlas>().c_str(); }
IResource* TextureAtlasImporter::Import(const char* path) {
    TextureAtlas* atlas = MakeObject<TextureAtlas>();
    atlas->LoadFromFile(path);
    return NewHandle(atlas);
}

IResource* ModelImporter::CreateEmpty() { return NewHandle<Model>(nullptr); }
const char* ModelImporter::GetResourceTypeName() const { return TypeName<Model>().c_str(); }
IResource* ModelImporter::Import(const char* path) {
    return NewHandle(CreateQuadModel(path));
}

IResource* ShaderImporter::CreateEmpty() { return NewHandle<Shader>(nullptr); }
const char* ShaderImporter::GetResourceTypeName() const { return TypeName<Shader>().c_str(); }
IResource* ShaderImporter::Import(const char* path) {
    return NewHandle(CreateShader(path));
}

IResource* ShaderProgramImporter::CreateEmpty() { return NewHandle<ShaderProgram>(nullptr); }
const char* ShaderProgramImporter::GetResourceTypeName() const { return TypeName<ShaderProgram>().c_str(); }
IResource* ShaderProgramImporter::Import(const char* path) {
    std::string vertexName;
    std::string pixelName;
    ReadProgramFile(path, vertexName, pixelName);
    Shader* vertex = FindProgramShader(
        path, vertexName, "Resource Manager: Shader Program Importer: The vertex data from this shader was not loaded.");
    Shader* pixel = FindProgramShader(
        path, pixelName, "Resource Manager: Shader Program Importer: The pixel data from this shader was not loaded.");
    return NewHandle(CreateShaderProgram(path, vertex, pixel));
}

IResource* SoundImporter::CreateEmpty() { return NewHandle<Sound>(nullptr); }
const char* SoundImporter::GetResourceTypeName() const { return TypeName<Sound>().c_str(); }
IResource* SoundImporter::Import(const char* path) {
    Sound* sound = MakeObject<Sound>();
    sound->mPath.Parse(path);
    // A file the mixer cannot read is named by the mixer itself; the sound then stays silent.
    if (Platform::Audio::System* mixer = GetSingleton<ZELAudioSystem>()->mSystem)
        mixer->createSound(path, Platform::Audio::MODE_LOOP_NORMAL | Platform::Audio::MODE_2D, nullptr, &sound->mSound);
    else
        DebugPrint("%s: there is no sound system; this sound stays silent.\n", path);
    return NewHandle(sound);
}

IResource* SpineImporter::CreateEmpty() { return NewHandle<SpineData>(nullptr); }
const char* SpineImporter::GetResourceTypeName() const { return TypeName<SpineData>().c_str(); }
IResource* SpineImporter::Import(const char* path) {
    SpineData* data = MakeObject<SpineData>();
    // Line 1 names the atlas, line 2 the skeleton JSON; the list's other entries are not needed.
    std::string atlasPath;
    std::string skeletonPath;
    constexpr const char* kNotLoaded = "its skeleton is not loaded";
    // A list that is not there is told as it always was; any other fault by the reader.
    std::optional<std::string> text = ReadDataFile(path ? path : "", kNotLoaded, IfMissing::Silent);
    std::istringstream list(text ? *text : std::string());
    if (!text) {
        if (!FileExists(path ? path : ""))
            DebugPrint("SpineImporter: %s cannot be opened; %s.\n", path, kNotLoaded);
    } else if (!std::getline(list, atlasPath) || !std::getline(list, skeletonPath)) {
        DebugPrint("SpineImporter: %s names no atlas and skeleton JSON on its first two lines; %s.\n", path, kNotLoaded);
    } else {
        for (const std::string* named : {&atlasPath, &skeletonPath}) {
            if (!LiesInDataTree(*named)) {
                DebugPrint("SpineImporter: %s names \"%s\", a file outside ./data/; %s.\n", path, named->c_str(),
                           kNotLoaded);
                atlasPath.clear();
                skeletonPath.clear();
                break;
            }
        }
    }
    auto known = mScales.find(path);
    const float scale = known == mScales.end() ? 0.01f : known->second;
    data->mScale = scale;
    data->Load(skeletonPath.c_str(), atlasPath.c_str());
    IResource* handle = NewHandle(data);
    mScales[path] = scale;
    return handle;
}

// Start-up must go on whatever the table holds: a bad element is reported and skipped.
void SpineImporter::LoadScales() {
    const char* file = kScaleTable;
    // No table is the usual first start: nothing to say.
    std::optional<json> read = ReadJsonFile(file, "every skeleton takes the scale 0.01", IfMissing::Silent);
    if (!read)
        return;
    const json& table = *read;
    JsonFileScope scope(file);
    if (table.is_null())
        return;
    if (!table.is_array()) {
        DebugPrint("%s: not an array; every skeleton takes the scale 0.01.\n", file);
        return;
    }
    for (const json& element : table) {
        std::string animation;
        float scale = 0.0f;
        if (ReadKey(element, "Animation", animation, "AnimationsScales") &&
            ReadKey(element, "Scale", scale, "AnimationsScales"))
            mScales[animation] = scale;
    }
}

void SpineImporter::SaveScales() {
    json table = nullptr;
    for (const auto& [animation, scale] : mScales)
        table.push_back({{"Animation", animation}, {"Scale", static_cast<double>(scale)}});
    // Without ./data/Animations/ there is nothing to keep the table in, and nothing to say.
    WriteJsonFile(kScaleTable, table, 4, "the table keeps what it held", IfMissing::Silent);
}

IResource* FontImporter::CreateEmpty() { return NewHandle<FontInfo>(nullptr); }
const char* FontImporter::GetResourceTypeName() const { return TypeName<FontInfo>().c_str(); }
IResource* FontImporter::Import(const char* path) {
    FontInfo* font = MakeObject<FontInfo>();
    // A file that cannot be read is reported here and handed on as the null value: an empty font.
    json value;
    if (path) {
        std::optional<json> read = ReadJsonFile(path, "the font has no glyphs");
        if (read && read->is_null())
            DebugPrint("%s: FontInfo: null, not a JSON object; the font has no glyphs.\n", path);
        value = read ? std::move(*read) : json(nullptr);
    }
    JsonFileScope scope(path ? path : "");
    LoadFontInfo(*font, value);
    return NewHandle(font);
}

} // namespace ZEL
