/*
 * Gathers consecutive sprites that share a mesh and a texture and draws each such run with one
 * instanced call. Start sets the view and colour and looks up the programs, Takes tells whether a
 * sprite may join, Add collects its matrices and tint, and Flush draws what has been collected.
 * Add flushes by itself when the mesh or texture changes, but the last run waits for a Flush from
 * the caller. That Flush must come before the next Start, or the waiting sprites would be drawn
 * with the new view.
 */
#include "Engine/Graphics/SpriteRuns.h"

#include "Engine/Core/TransformComp.h"
#include "Engine/Graphics/Components/Renderable.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Resources/ResourceManager.h"
#include "Platform/NativeWindow.h"

#include <GL/glew.h>

#include <cstddef>
#include <typeinfo>

namespace ZEL {

namespace {

constexpr const char* kUser = "Graphics::Render";

} // namespace

SpriteRuns::~SpriteRuns() {
    if (!Platform::HasGLContext() || glDeleteVertexArrays == nullptr)
        return;
    if (mArrays)
        glDeleteVertexArrays(1, &mArrays);
    if (mInstanceBuffer)
        glDeleteBuffers(1, &mInstanceBuffer);
}

void SpriteRuns::Start(const ZEMtx44& viewProj, const ZEVec4& generalColor) {
    mViewProj = viewProj;
    mGeneralColor = generalColor;
    mTextureMap = UsableData(GetResource<ShaderProgram>("TextureMap.shader"), kUser);
    // Without the run program every sprite is drawn on its own.
    TResource<ShaderProgram>* runs = GetResource<ShaderProgram>("TextureMapInstanced.shader");
    mProgram = runs ? runs->mData : nullptr;
    // A handle of 0 means the program has no GL object, so it counts as missing and Takes refuses
    // every sprite.
    if (mProgram && mProgram->mHandle == 0)
        mProgram = nullptr;
}

bool SpriteRuns::Takes(const Renderable& sprite, const ShaderProgram* program) const {
    // The run program stands in for TextureMap.shader alone, so a sprite with another program is
    // refused. The typeid test admits exactly Renderable and no class derived from it, and the
    // transform is required because Add reads through it.
    return mProgram && program == mTextureMap && typeid(sprite) == typeid(Renderable) && !sprite.mBlurEdge &&
           sprite.mTransform;
}

bool SpriteRuns::Add(Renderable& sprite, Model& mesh) {
    unsigned texture = 0;
    ZEMtx33 texTransform;
    // A sprite without a picture adds nothing and leaves the waiting run as it is.
    if (!sprite.FindPicture(texture, texTransform))
        return false;
    // Sprites with textures 5, 5 and 7 on one mesh make two runs: the third sprite draws the first
    // two, then starts its own. Drawing the old run first keeps the sprites in the order they were
    // added.
    if (!mInstances.empty() && (&mesh != mMesh || texture != mTexture))
        Flush();
    // Only the pointer is kept, so the mesh must stay alive until the run is flushed.
    mMesh = &mesh;
    mTexture = texture;
    Instance& instance = mInstances.emplace_back();
    const ZEMtx44 model = sprite.mTransform->mWorld.GetMatrix44();
    // Vertex attributes have no transpose flag like that of the matrix uniforms, so the rows are
    // turned into columns here. The value at row 1, column 3 moves from m[7] to model[13].
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            instance.model[column * 4 + row] = model.m[row * 4 + column];
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            instance.texTransform[column * 3 + row] = texTransform.m[row][column];
    instance.tint[0] = sprite.mModColor.x;
    instance.tint[1] = sprite.mModColor.y;
    instance.tint[2] = sprite.mModColor.z;
    instance.tint[3] = sprite.mModColor.w;
    return true;
}

// Uses one vertex array of its own for the runs, so the arrays of the models keep their own
// layout. The array is left bound for the draw.
unsigned SpriteRuns::ArraysFor(const Model& mesh) {
    if (!mArrays) {
        glGenVertexArrays(1, &mArrays);
        glGenBuffers(1, &mInstanceBuffer);
        glBindVertexArray(mArrays);
        // The instance's values, one set per instance.
        glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
        const GLsizei instanceStride = sizeof(Instance);
        struct Part {
            GLuint attribute;
            GLint floats;
            size_t offset;
        };
        // A matrix attribute takes one location per column: the 4x4 model fills 3 to 6 and the 3x3
        // texture transform 7 to 9, after the mesh's 0 to 2.
        const Part parts[] = {
            {3, 4, offsetof(Instance, model)},
            {4, 4, offsetof(Instance, model) + 4 * sizeof(float)},
            {5, 4, offsetof(Instance, model) + 8 * sizeof(float)},
            {6, 4, offsetof(Instance, model) + 12 * sizeof(float)},
            {7, 3, offsetof(Instance, texTransform)},
            {8, 3, offsetof(Instance, texTransform) + 3 * sizeof(float)},
            {9, 3, offsetof(Instance, texTransform) + 6 * sizeof(float)},
            {10, 4, offsetof(Instance, tint)},
        };
        for (const Part& part : parts) {
            glVertexAttribPointer(part.attribute, part.floats, GL_FLOAT, GL_FALSE, instanceStride,
                                  reinterpret_cast<const void*>(part.offset));
            // A divisor of 1 moves the attribute on once per instance. Attributes 0 to 2 keep the
            // default of 0 and move on with each vertex.
            glVertexAttribDivisor(part.attribute, 1);
            glEnableVertexAttribArray(part.attribute);
        }
        for (GLuint attribute = 0; attribute < 3; ++attribute)
            glEnableVertexAttribArray(attribute);
    } else {
        glBindVertexArray(mArrays);
    }
    // The mesh's own attributes, as Model::Upload lays them out, from the buffers it has now: a
    // mesh made anew may have been given the names of a deleted one.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.mVBO);
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, mPosition)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, mUV)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, mColor)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.mIBO);
    return mArrays;
}

void SpriteRuns::Flush() {
    if (mInstances.empty())
        return;
    Model& mesh = *mMesh;
    const GLsizei count = static_cast<GLsizei>(mInstances.size());
    const GLsizei vertices = static_cast<GLsizei>(mesh.mVertices.size());
    GLenum mode = 0;
    if (mesh.mPrimitive == Model::Lines)
        mode = GL_LINES;
    else if (mesh.mPrimitive == Model::Triangles)
        mode = GL_TRIANGLES;
    if (mode != 0 && vertices > 0) {
        // Has to come before the setters, since glUniform calls write to the program in use.
        glUseProgram(mProgram->mHandle);
        mProgram->SetUniform("mtxViewProj", mViewProj);
        mProgram->SetUniform("mGeneralModCol", mGeneralColor);
        mProgram->SetInt("ts_diffuse", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        ArraysFor(mesh);
        // Fresh storage each run: the software renderer need not wait for the draws that read
        // the last run's values.
        glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
        // The new storage keeps the buffer's name, so the instance pointers recorded in ArraysFor
        // stay valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mInstances.size() * sizeof(Instance)), mInstances.data(),
                     GL_STREAM_DRAW);
        if (mesh.mPolygonMode == Model::Filled)
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        else if (mesh.mPolygonMode == Model::Outlines)
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        // Draws the whole mesh once per sprite: a quad of 6 vertices with 3 sprites waiting runs 6
        // indices for 3 instances. The indices are those of the mesh's last Upload, so its vertex
        // list must not have grown since.
        glDrawElementsInstancedBaseVertex(mode, vertices, GL_UNSIGNED_SHORT, nullptr, count, 0);
        UnbindMesh();
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Also reached when nothing could be drawn, so such a run is dropped and does not mix with the
    // next one.
    mInstances.clear();
}

} // namespace ZEL
