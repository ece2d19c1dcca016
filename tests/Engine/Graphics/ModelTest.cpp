/*
 * Draws small models into an off-screen target and reads single pixels back to check vertex
 * colours, vertex ranges, primitives and polygon modes. The fixture supplies the GL context and
 * the registered resources. In each test the target is created before the draw, because its
 * constructor binds and clears the framebuffer that Draw writes to and Pixel reads. The program is
 * put in use and given both matrices before Draw, and models built by hand are uploaded first.
 */
#include "Engine/Graphics/Model.h"
#include "GLTree.h"

#include <gtest/gtest.h>

namespace ZEL {
namespace {

using Models = GLTree;

Vertex MakeVertex(float x, float y, float r, float g, float b) {
    Vertex v;
    v.mPosition[0] = x;
    v.mPosition[1] = y;
    v.mColor[0] = r;
    v.mColor[1] = g;
    v.mColor[2] = b;
    // The fixture turns on alpha blending, so an alpha of 1 lets the colour replace the cleared
    // background unmixed.
    v.mColor[3] = 1.0f;
    return v;
}

TEST_F(Models, QuadDrawsItsCornerColoursOverTheWholeView) {
    OffscreenTarget target(64, 64);
    ShaderProgram* program = UseProgram("VertexColor.shader");
    ASSERT_NE(program, nullptr);
    // Scaling by 2 takes a corner at 0.5 to clip coordinate 1, the edge of the view.
    program->SetUniform("mtxViewProj", ZEMtx44::Scale(2.0f, 2.0f, 1.0f));
    program->SetUniform("mtxModel", ZEMtx44::Identity());
    Model* quad = mManager->GetResource<Model>("Quad.model")->mData;
    ASSERT_NE(quad, nullptr);
    quad->Draw(-1, -1);
    // Row 0 is the bottom, so (0, 63) is the top left. A pixel centre lies 1/128 of the side in
    // from each edge, shifting a channel by about 2 per axis, well within 12.
    EXPECT_TRUE(Near(target.Pixel(0, 63), {255, 0, 0, 255}, 12)) << Show(target.Pixel(0, 63));
    EXPECT_TRUE(Near(target.Pixel(0, 0), {255, 255, 0, 255}, 12)) << Show(target.Pixel(0, 0));
    EXPECT_TRUE(Near(target.Pixel(63, 0), {0, 255, 0, 255}, 12)) << Show(target.Pixel(63, 0));
    EXPECT_TRUE(Near(target.Pixel(63, 63), {0, 0, 255, 255}, 12)) << Show(target.Pixel(63, 63));
}

TEST_F(Models, DrawRangeSelectsWhichVerticesAreDrawn) {
    // Three separate triangles, left to right, red, green and blue.
    Model model;
    const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int t = 0; t < 3; ++t) {
        // For t = 1 this spans -1/3 to 1/3, which is columns 30 to 60 of the 90-pixel target.
        const float left = -1.0f + t * (2.0f / 3.0f);
        const float right = left + 2.0f / 3.0f;
        const float* c = colours[t];
        model.mVertices.push_back(MakeVertex(left, -1, c[0], c[1], c[2]));
        model.mVertices.push_back(MakeVertex(right, -1, c[0], c[1], c[2]));
        model.mVertices.push_back(MakeVertex((left + right) / 2, 1, c[0], c[1], c[2]));
    }
    model.Upload();
    struct RangeCase {
        int first, last;
        bool drawn[3];
    };
    // Both ends are inclusive vertex indices: 0 to 2 is the red triangle. -1, -1 means everything,
    // a last index of 100 stops at the ninth vertex, and a reversed range, a lone vertex or a
    // start past the end draws nothing.
    const RangeCase cases[] = {
        {-1, -1, {true, true, true}}, {3, 100, {false, true, true}}, {0, 2, {true, false, false}},
        {6, 8, {false, false, true}}, {3, 2, {false, false, false}}, {0, 0, {false, false, false}},
        {9, 12, {false, false, false}},
    };
    const Rgba lit[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (const RangeCase& c : cases) {
        // A new target for each case starts cleared, so triangles from the case before cannot be
        // counted.
        OffscreenTarget target(90, 30);
        ShaderProgram* program = UseProgram("VertexColor.shader");
        ASSERT_NE(program, nullptr);
        program->SetUniform("mtxViewProj", ZEMtx44::Identity());
        program->SetUniform("mtxModel", ZEMtx44::Identity());
        model.Draw(c.first, c.last);
        for (int t = 0; t < 3; ++t) {
            // Columns 15, 45 and 75 pass through the apexes, so row 8 is well inside each
            // triangle.
            const Rgba centre = target.Pixel(15 + 30 * t, 8);
            EXPECT_EQ(Near(centre, lit[t]), c.drawn[t])
                << "Draw(" << c.first << ", " << c.last << ") triangle " << t << " " << Show(centre);
        }
    }
}

TEST_F(Models, LinesAndOutlinesFollowThePrimitiveAndPolygonMode) {
    struct ModeCase {
        int primitive;
        int polygonMode;
        bool centreLit;
        bool edgeLit;
    };
    // A primitive of 0 must leave both pixels untouched.
    const ModeCase cases[] = {
        {Model::Triangles, Model::Filled, true, true},
        {Model::Triangles, Model::Outlines, false, true},
        {Model::Lines, Model::Filled, false, true},
        {0, Model::Filled, false, false},
    };
    for (const ModeCase& c : cases) {
        Model model;
        model.mPrimitive = c.primitive;
        model.mPolygonMode = c.polygonMode;
        // A triangle over the left half whose first edge runs along row 16, and for lines that
        // same edge as the first line.
        model.mVertices = {MakeVertex(-1, 0.03f, 1, 1, 1), MakeVertex(0, 0.03f, 1, 1, 1), MakeVertex(-1, 1, 1, 1, 1),
                           MakeVertex(-1, 1, 1, 1, 1)};
        model.mVertices.resize(c.primitive == Model::Lines ? 2 : 3);
        model.Upload();
        OffscreenTarget target(32, 32);
        ShaderProgram* program = UseProgram("VertexColor.shader");
        ASSERT_NE(program, nullptr);
        program->SetUniform("mtxViewProj", ZEMtx44::Identity());
        program->SetUniform("mtxModel", ZEMtx44::Identity());
        model.Draw(-1, -1);
        EXPECT_EQ(target.Pixel(4, 24)[3] != 0, c.centreLit) << c.primitive << " " << c.polygonMode;
        // The edge at y = 0.03 maps to 16.48, just under the centre of row 16 at 16.5, so a fill
        // covers this pixel as well as a line.
        EXPECT_EQ(target.Pixel(8, 16)[3] != 0, c.edgeLit) << c.primitive << " " << c.polygonMode;
    }
    // Polygon mode belongs to the context, not the target, so it is set back to fill here.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

} // namespace
} // namespace ZEL
