#pragma once
// A mesh in GPU memory: vertices of the engine's one layout in a vertex array with a vertex
// buffer and a 16-bit index buffer, drawn as lines or triangles.
// Without a GL context a model holds no GL objects, so it can be made where none exists.
#include "Engine/Core/Base.h"
#include "Engine/Math/Matrix44.h"

#include <cstdint>
#include <vector>

namespace ZEL {

// Attributes 0 (position), 1 (uv) and 2 (colour) of every shader program.
struct Vertex {
    float mPosition[2] = {0.0f, 0.0f};
    float mUV[2] = {0.0f, 0.0f};
    float mColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};
static_assert(sizeof(Vertex) == 32, "the vertex buffer layout is 32 bytes a vertex");

class Model : public IBase {
public:
    ZEL_TYPE(Model, IBase)

    enum Primitive { Lines = 1, Triangles = 2 };
    enum PolygonMode { Filled = 0, Outlines = 1 };

    Model();
    // Deletes the index buffer, the vertex buffer and the vertex array.
    ~Model() override;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Generates the vertex array (left bound) and both buffers.
    void CreateBuffers();
    // Sends mVertices to the GPU with indices 0 to n - 1; call after the list changes.
    void Upload();
    // Draws vertices first through last (cut to the last vertex); (-1, -1) draws them all.
    void Draw(int first = -1, int last = -1);

    int mPrimitive = Triangles;
    std::vector<Vertex> mVertices;
    int mPolygonMode = Filled;
    unsigned mVAO = 0;
    unsigned mVBO = 0;
    unsigned mIBO = 0;
    // Taken anew, from a count over every model, by each Upload: the vertices a draw reads are
    // those of the last one.
    uint64_t mUploadStamp = 0;

private:
    static inline uint64_t sUploadStamps = 0;
};

// Binds the model's vertex array and both its buffers, for draws of its mesh outside Draw; a
// model without GL objects binds nothing.
void BindMesh(const Model& model);
// Binds no vertex array and no buffers, so no later draw reads a mesh it did not bind.
void UnbindMesh();

// The clip-space box of the vertices placed by m (a view-projection times a model matrix) as
// the vertex programs place them; false when a vertex lies behind the eye or is not a number, so
// that where they land is not known, or when there are none.
bool ClipBox(const std::vector<Vertex>& vertices, const ZEMtx44& m, float& minX, float& minY, float& maxX, float& maxY);
// Whether the vertices placed by m lie wholly beyond one edge of the clip box, so that drawing
// them through a viewport and scissor of the camera's box lights none of its pixels.
bool BeyondView(const std::vector<Vertex>& vertices, const ZEMtx44& m);

// The unit quad, one unit wide, centred on the origin, uv (0, 0) at its bottom-left corner,
// named after the path's file name and extension.
Model* CreateQuadModel(const char* path);

} // namespace ZEL
