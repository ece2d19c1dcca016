/*
 * Keeps a list of flat vertices in memory, copies it into GL buffers and draws it as lines or
 * triangles. A model takes its GL names when constructed, but vertices reach the GPU only through
 * Upload, so a changed list must be uploaded before Draw uses it. Upload and Draw both bind
 * through BindMesh. ClipBox and BeyondView read only the vertex list and a matrix, so a mesh can
 * be tested against the view without GL.
 */
#include "Engine/Graphics/Model.h"

#include "Engine/Core/FilePath.h"
#include "Platform/NativeWindow.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>

namespace ZEL {
namespace {

// GLEW's function pointers are null until GLEW has loaded them, so a context alone is not enough
// to call GL.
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

// Only reserves names; the buffers get their storage in Upload. The names are overwritten without
// being deleted, so call this only while they are 0.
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
    // Raised before it is taken, so the first stamp is 1 and 0 marks a model that was never
    // uploaded.
    mUploadStamp = ++sUploadStamps;
    BindMesh(*this);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), mVertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so BindMesh
    // has to come first. The offsets within the 32-byte vertex are 0, 8 and 16.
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
    // With 6 vertices, Draw(2, 9) gives min(9, 5) - 2 + 1 = 4, which is vertices 2 to 5. An empty
    // list drawn with (-1, -1) gives 0.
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
    // Reads the indices from 0 and adds first to each, so the same index buffer serves a draw that
    // starts anywhere in the list.
    glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT, nullptr, first);
}

void BindMesh(const Model& model) {
    if (model.mVAO == 0)
        return;
    // The vertex array goes first because the index buffer binding is stored in whichever array is
    // bound.
    glBindVertexArray(model.mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, model.mVBO);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model.mIBO);
}

void UnbindMesh() {
    // The vertex array is released first; otherwise binding index buffer 0 would take the index
    // buffer out of the model's array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

bool ClipBox(const std::vector<Vertex>& vertices, const ZEMtx44& m, float& minX, float& minY, float& maxX, float& maxY) {
    bool first = true;
    for (const Vertex& v : vertices) {
        const float px = v.mPosition[0];
        const float py = v.mPosition[1];
        const float w = m(3, 0) * px + m(3, 1) * py + m(3, 3);
        // Written as a negated test so that a w that is not a number fails too. The outputs may
        // then hold a box of only the earlier vertices.
        if (!(w > 1e-6f))
            return false;
        const float x = (m(0, 0) * px + m(0, 1) * py + m(0, 3)) / w;
        const float y = (m(1, 0) * px + m(1, 1) * py + m(1, 3)) / w;
        if (first) {
            minX = maxX = x;
            minY = maxY = y;
            first = false;
        } else {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    return !first;
}

bool BeyondView(const std::vector<Vertex>& vertices, const ZEMtx44& m) {
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    if (!ClipBox(vertices, m, minX, minY, maxX, maxY))
        return false;
    // The margin, a few pixels wide, stays far above any difference in rounding between this sum
    // and the renderer's own.
    constexpr float kEdge = 1.01f;
    return maxX < -kEdge || minX > kEdge || maxY < -kEdge || minY > kEdge;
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
    // Two counter-clockwise triangles. The top-left and bottom-right corners appear twice because
    // Upload numbers the vertices in sequence and shares none.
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
