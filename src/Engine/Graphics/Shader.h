#pragma once
// Compiled GL shaders made from source files under the data tree, and linked programs with
// their cache of uniform locations and the checked setters that draw code uses.
// Without a GL context neither holds a GL object, so both can be made where none exists.
#include "Engine/Core/Base.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace ZEL {

class Shader : public IBase {
public:
    ZEL_TYPE(Shader, IBase)

    enum Kind { VertexKind = 0, FragmentKind = 1, BuildingKind = 2 };

    // Deletes the GL shader object, so a reload does not leave the old one behind.
    ~Shader() override;

    // With a path, that path becomes mSourcePath; reads the whole file, or nothing when it
    // cannot be opened.
    void ReadSource(const char* path = nullptr);
    // Reads the source and compiles it; an empty source is not compiled. A failed compile shows
    // the GL log in the box "Shader Compilation Error: <source path>".
    void Compile(const char* path = nullptr);

    unsigned mHandle = 0;
    std::string mSource;
    std::string mSourcePath;
    int mKind = BuildingKind;
};

class ShaderProgram : public IBase {
public:
    ZEL_TYPE(ShaderProgram, IBase)

    ShaderProgram();
    ~ShaderProgram() override;

    // Attaches the filled slots, links and detaches them again; a failed link shows the GL log
    // in the box "Shader Linking Error".
    void Link();
    // Detaches the shader of slot 0 or 1 from the GL program, or both for 2.
    void DetachShader(int slot);
    // The location of the uniform, -1 for a name the program lacks; GL is asked once per name.
    int GetUniformLocation(const char* name);

    // The checked setters: GL errors are reported before and after, and a name the program
    // lacks is printed followed by "error" on standard output. Matrices go transposed, since
    // ours are stored row by row.
    void SetUniform(const char* name, float value);
    void SetUniform(const char* name, const ZEVec2& value);
    void SetUniform(const char* name, const ZEVec4& value);
    void SetUniform(const char* name, const ZEMtx44& value);
    // Sets the 3x3 "texTransform".
    void SetTexTransform(const ZEMtx33& value);
    // Integer and sampler uniforms, set without the checks.
    void SetInt(const char* name, int value);

    unsigned mHandle = 0;
    // By kind: slot 0 vertex, slot 1 fragment. The shaders belong to their own resources.
    Shader* mShaders[2] = {nullptr, nullptr};
    // Looked up by the name as given, without making a string of it.
    std::map<std::string, int16_t, std::less<>> mUniforms;
};

// A new shader compiled from the file: a fragment shader for the extension ".frag" exactly, else a
// vertex shader; named after the file's name and extension. Null for a null path.
Shader* CreateShader(const char* path);

// A new program named after the ".shader" file; it is linked only when it has a fragment shader.
ShaderProgram* CreateShaderProgram(const char* path, Shader* vertex, Shader* fragment);

} // namespace ZEL
