/*
 * Reads shader sources, compiles them and links them into programs whose uniforms are set by name.
 * CreateShader picks the kind from the extension and compiles; CreateShaderProgram puts the
 * shaders into slots by kind and links once a fragment shader is there. Shaders are attached only
 * for the duration of Link, and the program keeps plain pointers to them. The setters go through a
 * cache of locations and act on the program currently in use, so glUseProgram must come before
 * them.
 */
#include "Engine/Graphics/Shader.h"

#include "Engine/Core/DataFile.h"
#include "Engine/Core/Diagnostics.h"
#include "Engine/Core/FilePath.h"
#include "Platform/Boxes.h"
#include "Platform/Files.h"
#include "Platform/NativeWindow.h"

#include <GL/glew.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace ZEL {
namespace {

bool GLReady() {
    return Platform::HasGLContext() && glCreateShader != nullptr;
}

// A kind other than FragmentKind, BuildingKind included, gives a vertex shader.
GLenum ShaderType(int kind) {
    return kind == Shader::FragmentKind ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER;
}

// Flushed at once so the line shows even when standard output is buffered.
void ReportMissingUniform(const char* name) {
    std::printf("%serror\n", name);
    std::fflush(stdout);
}

// The frame of every checked setter around its one GL call.
template <class Set>
void SetChecked(ShaderProgram& program, const char* name, const Set& set) {
    // The location is looked up before the first check, so an error left by earlier calls or by
    // the lookup is reported apart from one raised by the setter itself.
    const int location = program.GetUniformLocation(name);
    ZEL_CHECK_GL();
    set(location);
    ZEL_CHECK_GL();
    // GL ignores a set to location -1 without an error, so the missing name has to be told here.
    // It is told on each call, as the cached -1 comes back each time.
    if (location == -1)
        ReportMissingUniform(name);
}

} // namespace

Shader::~Shader() {
    if (mHandle && GLReady())
        glDeleteShader(mHandle);
}

void Shader::ReadSource(const char* path) {
    if (path)
        mSourcePath = path;
    // Cleared before reading, so after a failed read Compile sees an empty source and not the text
    // of an earlier one. With a null path the file named by mSourcePath is read again.
    mSource.clear();
    // A missing source leaves the shader empty, as it always did; a source that is no file
    // (a link to an endless device, say) or too large is told and left out the same way.
    constexpr const char* kNotCompiled = "the shader is not compiled";
    if (std::optional<std::string> text = ReadDataFile(mSourcePath, kNotCompiled, IfMissing::Silent)) {
        mSource = std::move(*text);
        if (mSource.empty())
            DebugPrint("%s: empty; %s\n", mSourcePath.c_str(), kNotCompiled);
    }
}

void Shader::Compile(const char* path) {
    ReadSource(path);
    if (mSource.empty() || !GLReady())
        return;
    // An existing shader object is reused, so compiling again keeps the handle that programs
    // attach.
    if (!mHandle)
        mHandle = glCreateShader(ShaderType(mKind));
    const char* source = mSource.c_str();
    glShaderSource(mHandle, 1, &source, nullptr);
    glCompileShader(mHandle);
    GLint compiled = GL_FALSE;
    glGetShaderiv(mHandle, GL_COMPILE_STATUS, &compiled);
    GLint length = 0;
    glGetShaderiv(mHandle, GL_INFO_LOG_LENGTH, &length);
    if (compiled == GL_TRUE || length <= 0)
        return;
    // GL's log length counts the closing zero. For the log "bad" it is 4, and the resize below
    // cuts the string back to 3 characters.
    std::string log(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(mHandle, length, nullptr, log.data());
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    // The whole path goes into the caption, however long: a cut path would hide the file.
    Platform::ShowMessageBox(log, "Shader Compilation Error: " + mSourcePath, Platform::BoxButtons::Ok,
                             Platform::BoxIcon::Error);
}

ShaderProgram::ShaderProgram() {
    if (GLReady())
        mHandle = glCreateProgram();
}

ShaderProgram::~ShaderProgram() {
    if (mHandle && GLReady())
        glDeleteProgram(mHandle);
}

void ShaderProgram::Link() {
    if (!mHandle)
        return;
    // Empty slots and shaders without a GL object are passed over, so a program may be linked from
    // fewer than two shaders.
    for (Shader* shader : mShaders)
        if (shader && shader->mHandle)
            glAttachShader(mHandle, shader->mHandle);
    glLinkProgram(mHandle);
    GLint linked = GL_FALSE;
    glGetProgramiv(mHandle, GL_LINK_STATUS, &linked);
    GLint length = 0;
    glGetProgramiv(mHandle, GL_INFO_LOG_LENGTH, &length);
    if (linked != GL_TRUE && length > 0) {
        std::string log(static_cast<size_t>(length), '\0');
        glGetProgramInfoLog(mHandle, length, nullptr, log.data());
        log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
        Platform::ShowMessageBox(log, "Shader Linking Error", Platform::BoxButtons::Ok, Platform::BoxIcon::Error);
        // The box names no file; the sources are what a reader of the log goes to mend.
        std::string sources;
        for (Shader* shader : mShaders)
            if (shader)
                sources += (sources.empty() ? "" : " and ") + shader->mSourcePath;
        DebugPrint("%s: the program does not link from %s; what it draws stays blank\n", mName.c_str(),
                   sources.empty() ? "no shaders" : sources.c_str());
    }
    // GL keeps a deleted shader alive while it is attached, so detaching lets the shader's
    // destructor really free it. It also lets a later Link attach the same shaders again without a
    // GL error.
    DetachShader(2);
}

// Leaves mShaders as it is, which is why Link can attach the same shaders again. Without a GL
// program there is nothing to detach.
void ShaderProgram::DetachShader(int slot) {
    if (!mHandle)
        return;
    for (int i = 0; i < 2; ++i) {
        // Slot 1 skips i = 0 and handles i = 1; slot 2 skips neither.
        if (slot != 2 && slot != i)
            continue;
        Shader* shader = mShaders[i];
        if (!shader || !shader->mHandle)
            continue;
        // Detaching a shader that is not attached is an error in GL's eyes, not in ours.
        GLint count = 0;
        glGetProgramiv(mHandle, GL_ATTACHED_SHADERS, &count);
        std::vector<GLuint> attached(static_cast<size_t>(count));
        if (count > 0)
            glGetAttachedShaders(mHandle, count, nullptr, attached.data());
        for (GLuint name : attached)
            if (name == shader->mHandle)
                glDetachShader(mHandle, name);
    }
}

// The name must not be null, since a string_view is built from it.
int ShaderProgram::GetUniformLocation(const char* name) {
    auto it = mUniforms.find(std::string_view(name));
    if (it == mUniforms.end()) {
        // A miss is cached as -1 like any other answer, so a name the program lacks costs one GL
        // query and after that only a map search.
        GLint location = mHandle ? glGetUniformLocation(mHandle, name) : -1;
        it = mUniforms.emplace(name, static_cast<int16_t>(location)).first;
    }
    return it->second;
}

void ShaderProgram::SetUniform(const char* name, float value) {
    SetChecked(*this, name, [&](int location) { glUniform1fv(location, 1, &value); });
}

void ShaderProgram::SetUniform(const char* name, const ZEVec2& value) {
    // GL reads two floats starting at x, so this relies on y following x directly in memory.
    SetChecked(*this, name, [&](int location) { glUniform2fv(location, 1, &value.x); });
}

void ShaderProgram::SetUniform(const char* name, const ZEVec4& value) {
    SetChecked(*this, name, [&](int location) { glUniform4fv(location, 1, &value.x); });
}

void ShaderProgram::SetUniform(const char* name, const ZEMtx44& value) {
    SetChecked(*this, name, [&](int location) { glUniformMatrix4fv(location, 1, GL_TRUE, value.m); });
}

void ShaderProgram::SetTexTransform(const ZEMtx33& value) {
    SetChecked(*this, "texTransform", [&](int location) { glUniformMatrix3fv(location, 1, GL_TRUE, &value.m[0][0]); });
}

void ShaderProgram::SetInt(const char* name, int value) {
    // For a sampler the value is the number of a texture unit, not a texture name: 0 stands for
    // GL_TEXTURE0. A missing name goes unreported, because GL ignores location -1.
    glUniform1iv(GetUniformLocation(name), 1, &value);
}

Shader* CreateShader(const char* path) {
    if (!path)
        return nullptr;
    FilePath file(path);
    Shader* shader = new Shader();
    shader->mName = file.mFileName + file.mExtension;
    // The kind must be settled before glCreateShader below, because a GL shader object cannot
    // change its type afterwards.
    shader->mKind = file.mExtension == ".frag" ? Shader::FragmentKind : Shader::VertexKind;
    if (GLReady())
        shader->mHandle = glCreateShader(ShaderType(shader->mKind));
    shader->Compile(path);
    return shader;
}

ShaderProgram* CreateShaderProgram(const char* path, Shader* vertex, Shader* fragment) {
    FilePath file(path);
    ShaderProgram* program = new ShaderProgram();
    program->mName = file.mFileName + file.mExtension;
    // A shader still being built has no slot; it is left out rather than written past the slots.
    auto place = [program](Shader* shader) {
        if (shader->mKind != Shader::VertexKind && shader->mKind != Shader::FragmentKind)
            return;
        // DetachShader finds the old shader through the slot, so it has to run before the slot is
        // overwritten. The slot follows the shader's own kind, not the parameter it came in by.
        program->DetachShader(shader->mKind);
        program->mShaders[shader->mKind] = shader;
    };
    if (vertex)
        place(vertex);
    // The vertex shader is already in its slot by now, so this single Link sees both.
    if (fragment) {
        place(fragment);
        program->Link();
    }
    return program;
}

} // namespace ZEL
