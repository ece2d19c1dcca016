// The debug-line batch: lines queued in world units by any code during the frame, drawn over
// the "Main" and "HUD" spaces through each of their cameras, and emptied every frame.
#include "Engine/Graphics/Graphics.h"

#include "Engine/Core/Window.h"
#include "Engine/Graphics/Model.h"
#include "Engine/Graphics/Shader.h"
#include "Engine/Resources/ResourceManager.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace ZEL {

namespace {

// Sets only x, y and the colour; the vertex's other fields keep what they held.
void SetVertex(Vertex& vertex, const ZEVec2& position, const ZEVec4& color) {
    vertex.mPosition[0] = position.x;
    vertex.mPosition[1] = position.y;
    vertex.mColor[0] = color.x;
    vertex.mColor[1] = color.y;
    vertex.mColor[2] = color.z;
    vertex.mColor[3] = color.w;
}

} // namespace

void Graphics::DrawLine(const ZEVec2& from, const ZEVec2& to, const ZEVec4& color) {
    // A line that finds the batch absent, full or not yet sized is dropped silently. The count
    // moves in twos, so with an even kDebugLineVertices one free slot means two, and the second
    // write below stays in range.
    if (!gDebugLines || gDebugLineCount >= kDebugLineVertices ||
        static_cast<int>(gDebugLines->mVertices.size()) < kDebugLineVertices)
        return;
    SetVertex(gDebugLines->mVertices[static_cast<size_t>(gDebugLineCount)], from, color);
    SetVertex(gDebugLines->mVertices[static_cast<size_t>(gDebugLineCount) + 1], to, color);
    gDebugLineCount += 2;
}

void Graphics::DrawRect(float x, float y, float width, float height, const ZEVec4& color) {
    // x and y are the centre: centre (1, 2) with width 4 and height 2 gives corners from (-1, 1)
    // to (3, 3).
    const float hw = width / 2.0f;
    const float hh = height / 2.0f;
    const ZEVec2 topLeft(x - hw, y + hh), topRight(x + hw, y + hh);
    const ZEVec2 bottomLeft(x - hw, y - hh), bottomRight(x + hw, y - hh);
    DrawLine(topLeft, topRight, color);
    DrawLine(topRight, bottomRight, color);
    DrawLine(bottomLeft, bottomRight, color);
    DrawLine(bottomLeft, topLeft, color);
}

void Graphics::DrawOrientedRect(float x, float y, float width, float height, float angle) {
    const ZEVec2 c(x, y);
    // u and v are the half-width and half-height axes turned by angle, in radians; at angle 0 they
    // are (width / 2, 0) and (0, height / 2).
    const ZEVec2 u = ZEVec2(std::cos(angle), std::sin(angle)) * (width / 2.0f);
    const ZEVec2 v = ZEVec2(-std::sin(angle), std::cos(angle)) * (height / 2.0f);
    const ZEVec2 p1 = c + u + v, p2 = c - u + v, p3 = c + u - v, p4 = c - u - v;
    const ZEVec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    DrawLine(p1, p2, black);
    // The outline goes p1, p2, p4, p3, since p2 and p3 are opposite corners and joining them would
    // draw a diagonal.
    DrawLine(p2, p4, black);
    DrawLine(p4, p3, black);
    DrawLine(p3, p1, black);
}

void Graphics::DrawArc(float x, float y, float radius, const ZEVec4& color, float startAngle, float endAngle) {
    // An end below the start runs through zero: 5.5 to 0.5 becomes 5.5 to about 6.78. Only one
    // turn is added.
    if (startAngle > endAngle)
        endAngle += 6.2831855f;
    // The arc is always 24 chords, so it takes 48 vertices of the batch whatever its radius.
    const float step = (endAngle - startAngle) / 24.0f;
    float a = startAngle;
    for (int i = 0; i < 24; ++i) {
        DrawLine(ZEVec2(x + radius * std::cos(a), y + radius * std::sin(a)),
                 ZEVec2(x + radius * std::cos(a + step), y + radius * std::sin(a + step)), color);
        a += step;
    }
}

// The count is left as it is, so the same lines can be flushed again through another camera until
// ClearDebugLines.
void Graphics::FlushDebugLines(const ZEMtx44* viewProj) {
    // A batch without a vertex array binds nothing: the upload would land in another mesh's buffer.
    if (!mContextReady || !gDebugLines || gDebugLines->mVAO == 0 || gDebugLineCount == 0)
        return;
    gLineProgram = UsableData(GetResource<ShaderProgram>("Line.shader"), "Graphics::FlushDebugLines");
    if (gLineProgram) {
        glUseProgram(gLineProgram->mHandle);
        if (viewProj) {
            gLineProgram->SetUniform("mtxViewProj", *viewProj);
        } else {
            // A minimised window is 0 by 0: the view takes the surfaces' stand-in size instead of
            // dividing by zero.
            Window* window = GetSingleton<Window>();
            const float w = static_cast<float>(SurfaceWidth(static_cast<unsigned>(std::max(window->mClientWidth, 0))));
            const float h = static_cast<float>(SurfaceHeight(static_cast<unsigned>(std::max(window->mClientHeight, 0))));
            gLineProgram->SetUniform("mtxViewProj",
                                     ZEMtx44::OrthoProjGL(w, h, 0.01f, 1000.0f) * ZEMtx44::Translate(0.0f, 0.0f, -20.0f));
        }
        gLineProgram->SetUniform("mtxModel", ZEMtx44::Identity());
    }
    BindMesh(*gDebugLines);
    // glBufferSubData writes to whichever array buffer is bound, so BindMesh has to come first.
    // Only the queued vertices are uploaded.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(gDebugLineCount) * static_cast<GLsizeiptr>(sizeof(Vertex)),
                    gDebugLines->mVertices.data());
    // The count is in vertices: three queued lines make six, and the range passed is 0 to 5.
    gDebugLines->Draw(0, gDebugLineCount - 1);
}

void Graphics::ClearDebugLines() {
    // The old vertices stay in the array and are overwritten by the next DrawLine calls.
    gDebugLineCount = 0;
}

} // namespace ZEL
