#include "Engine/Graphics/Model.h"

#include "Engine/Core/FilePath.h"
#include "Platform/NativeWindow.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>

namespace ZEL {
namespace {

bool GLReady() {
    return Platform::HasGLContext() && glGenVertexArrays != nullptr;
}

} // namespace

Model::Model() {
    CreateBuffers();
}

Model::~Model() {
    if (GLReady()) {
        if (mIBO)
            glDeleteBuffers(1, &mIBO);
        if (mVBO)
            glDeleteBuffers(1, &mVBO);
        if (mVAO)
            glDeleteVertexArrays(1, &mVAO);
    }
}

void Model::CreateBuffers() {
    if (!GLReady())
        return;
    glGenVertexArrays(1, &mVAO);
    glBindVertexArray(mVAO);
    glGenBuffers(1, &mVBO);
    glGenBuffers(1, &mIBO);
}

void Model::Upload() {
    if (mVAO == 0)
        return;
    const size_t n = mVertices.size();
    BindMesh(*this);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), mVertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, mPosition)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, mUV)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, mColor)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Indices wrap past 65,535 vertices; no mesh of the game comes near that.
    std::vector<uint16_t> indices(n);
    for (size_t i = 0; i < n; ++i)
        indices[i] = static_cast<uint16_t>(i);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    UnbindMesh();
}

void Model::Draw(int first, int last) {
    const int n = static_cast<int>(mVertices.size());
    if (last < first || first >= n)
        return;
    if (first == -1 && last == -1) {
        first = 0;
        last = n - 1;
    }
    const int count = std::min(last, n - 1) - first + 1;
    BindMesh(*this);
    if (mPolygonMode == Filled)
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    else if (mPolygonMode == Outlines)
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    GLenum mode;
    if (mPrimitive == Lines)
        mode = GL_LINES;
    else if (mPrimitive == Triangles)
        mode = GL_TRIANGLES;
    else
        return;
    glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT, nullptr, first);
}

void BindMesh(const Model& model) {
    if (model.mVAO == 0)
        return;
    glBindVertexArray(model.mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, model.mVBO);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model.mIBO);
}

void UnbindMesh() {
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

Model* CreateQuadModel(const char* path) {
    FilePath file(path);
    Model* model = new Model();
    model->mPrimitive = Model::Triangles;
    model->mPolygonMode = Model::Filled;
    model->mName = file.mFileName + file.mExtension;
    struct Corner {
        float x, y, u, v, r, g, b;
    };
    const Corner corners[6] = {
        {-0.5f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f}, {-0.5f, -0.5f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f},
        {0.5f, -0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {-0.5f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f},
        {0.5f, -0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const Corner& c : corners) {
        Vertex vertex;
        vertex.mPosition[0] = c.x;
        vertex.mPosition[1] = c.y;
        vertex.mUV[0] = c.u;
        vertex.mUV[1] = c.v;
        vertex.mColor[0] = c.r;
        vertex.mColor[1] = c.g;
        vertex.mColor[2] = c.b;
        vertex.mColor[3] = 1.0f;
        model->mVertices.push_back(vertex);
    }
    model->Upload();
    return model;
}

} // namespace ZEL
