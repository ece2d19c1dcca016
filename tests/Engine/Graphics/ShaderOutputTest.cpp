/*
 * Draws a quad with the shipped shader programs into offscreen targets and reads the pixels back,
 * to compare them with colours worked out by hand or, for the composed window, with a reference
 * made by several blended passes. A test makes textures and a target, makes a program current,
 * sets its uniforms and draws; creating a target also directs the following draws to it, so the
 * order matters. Texture units, blending and the quad's vertex array are GL state that outlives a
 * test, so changes to them are put back.
 */
#include "Engine/Graphics/Model.h"
#include "GLTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZEL {
namespace {

// What the shipped programs draw: output 0 is the picture, output 1 the glow source that the
// blur passes spread, under the blend the renderer keeps on.
using ShaderOutputs = GLTree;

Model* Quad(ResourceManager* manager) {
    TResource<Model>* handle = manager->GetResource<Model>("Quad.model");
    return handle ? handle->mData : nullptr;
}

// Runs one draw per row and reads the same pixel from both outputs. In the last row the tint's
// alpha of 0 makes the blend leave both outputs at the cleared 0, while in the third row the
// general colour's alpha of 0 does not fade the picture, and its red of 0.5 gives 127.5, so about
// 128.
TEST_F(ShaderOutputs, TextureMapWritesThePictureAndTheGlowSource) {
    struct PassCase {
        const char* label;
        int blur;
        ZEVec4 modulation;
        ZEVec4 outline;
        ZEVec4 general;
        Rgba picture;
        Rgba glow;
    };
    const PassCase cases[] = {
        {"normal pass", 0, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}, {255, 0, 0, 255}, {0, 0, 0, 255}},
        {"outline pass", 1, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}, {0, 255, 0, 255}, {0, 255, 0, 255}},
        {"faded general colour", 0, {1, 1, 1, 1}, {0, 1, 0, 1}, {0.5f, 1, 1, 0}, {128, 255, 255, 255}, {0, 0, 0, 255}},
        {"transparent tint", 0, {1, 1, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    const GLuint white = MakeTexture(1, 1, {255, 255, 255, 255});
    for (const PassCase& c : cases) {
        OffscreenTarget target(16, 16, 2);
        ShaderProgram* program = UseProgram("TextureMap.shader");
        ASSERT_NE(program, nullptr);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white);
        program->SetInt("ts_diffuse", 0);
        program->SetInt("blur", c.blur);
        program->SetInt("AlphaRen", 0);
        program->SetUniform("mtxViewProj", ZEMtx44::Scale(2, 2, 1));
        program->SetUniform("mtxModel", ZEMtx44::Identity());
        program->SetTexTransform(ZEMtx33::Identity());
        program->SetUniform("modulationColor", c.modulation);
        program->SetUniform("mOutline", c.outline);
        program->SetUniform("mGeneralModCol", c.general);
        Quad(mManager)->Draw(-1, -1);
        EXPECT_TRUE(Near(target.Pixel(8, 8, 0), c.picture)) << c.label << " picture " << Show(target.Pixel(8, 8, 0));
        EXPECT_TRUE(Near(target.Pixel(8, 8, 1), c.glow)) << c.label << " glow " << Show(target.Pixel(8, 8, 1));
    }
    glDeleteTextures(1, &white);
}

TEST_F(ShaderOutputs, TilesAndMaskCellsSitOnTheirInstancePositions) {
    // World units to pixels one to one over an 8 by 8 target; a cell is 2 units wide.
    const ZEMtx44 viewProj = ZEMtx44::Translate(-1, -1, 0) * ZEMtx44::Scale(0.25f, 0.25f, 1);
    // Two x, y pairs, the cell centres. Through the matrix above, x = 1 becomes 1 * 0.25 - 1 =
    // -0.75, which is pixel edge 1 of 8, so a cell 2 wide fills columns 0 and 1; x = 5 lands on
    // edge 5 and fills columns 4 and 5.
    const float positions[] = {1, 1, 5, 3};
    GLuint instances = 0;
    glGenBuffers(1, &instances);
    const GLuint red = MakeTexture(1, 1, {255, 0, 0, 255});
    for (const char* name : {"WhiteRender.shader", "Instance.shader"}) {
        OffscreenTarget target(8, 8);
        ShaderProgram* program = UseProgram(name);
        ASSERT_NE(program, nullptr);
        program->SetUniform("mtxViewProj", viewProj);
        const bool tiles = std::string(name) == "Instance.shader";
        if (tiles) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, red);
            program->SetInt("ts_diffuse", 0);
            program->SetTexTransform(ZEMtx33::Identity());
        }
        Model* quad = Quad(mManager);
        ASSERT_NE(quad, nullptr);
        glBindVertexArray(quad->mVAO);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        glEnableVertexAttribArray(4);
        // The pointer takes the buffer bound to GL_ARRAY_BUFFER at this call, so the bind must
        // come first. The data may follow later, since the pointer refers to the buffer and not to
        // its contents.
        glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        // A divisor of 1 moves to the next position once per instance; with 0 it would move on
        // with each of the six vertices and read past the two pairs.
        glVertexAttribDivisor(4, 1);
        glBufferData(GL_ARRAY_BUFFER, sizeof(positions), positions, GL_STATIC_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 2);
        // The vertex array belongs to the shared quad model, so the attribute is switched off
        // before the instance buffer is deleted; later draws of the quad would otherwise still
        // have it enabled.
        glDisableVertexAttribArray(4);
        glBindVertexArray(0);
        const Rgba on = tiles ? Rgba{255, 0, 0, 255} : Rgba{255, 255, 255, 255};
        for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {4, 2}, {5, 3}})
            EXPECT_TRUE(Near(target.Pixel(x, y), on)) << name << " " << x << "," << y << Show(target.Pixel(x, y));
        for (auto [x, y] : {std::pair{2, 2}, {3, 3}, {6, 3}, {5, 4}, {7, 7}})
            EXPECT_EQ(target.Pixel(x, y)[3], 0) << name << " " << x << "," << y;
    }
    glDeleteTextures(1, &red);
    glDeleteBuffers(1, &instances);
}

// No matrix is set, so the program itself must stretch the quad over the target; a gap would show
// in the corner pixels.
TEST_F(ShaderOutputs, RenderingQuadCoversTheTargetTimesItsColour) {
    OffscreenTarget target(32, 32);
    const GLuint white = MakeTexture(1, 1, {255, 255, 255, 255});
    ShaderProgram* program = UseProgram("RenderingQuad.shader");
    ASSERT_NE(program, nullptr);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white);
    program->SetUniform("modColor", ZEVec4(0.5f, 0.25f, 1.0f, 1.0f));
    Quad(mManager)->Draw(-1, -1);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {16, 16}})
        EXPECT_TRUE(Near(target.Pixel(x, y), {128, 64, 255, 255})) << x << "," << y << Show(target.Pixel(x, y));
    glDeleteTextures(1, &white);
}

TEST_F(ShaderOutputs, BlurSpreadsAlongItsDirectionOnly) {
    // One white texel in the middle of a 9 by 9 source.
    std::vector<unsigned char> texels(9 * 9 * 4, 0);
    for (int i = 0; i < 4; ++i)
        texels[(4 * 9 + 4) * 4 + i] = 255;
    const GLuint source = MakeTexture(9, 9, texels);
    // Source and target are both 9 by 9, so texels fall on pixels one to one. The pixel two steps
    // along the blur direction must pick up some light but less than the centre, and the one two
    // steps across must stay at 0.
    for (int horizontal : {1, 0}) {
        OffscreenTarget target(9, 9, 2);
        ShaderProgram* program = UseProgram("Blur.shader");
        ASSERT_NE(program, nullptr);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        program->SetInt("horizontal", horizontal);
        Quad(mManager)->Draw(-1, -1);
        const Rgba centre = target.Pixel(4, 4);
        const Rgba along = horizontal ? target.Pixel(6, 4) : target.Pixel(4, 6);
        const Rgba across = horizontal ? target.Pixel(4, 6) : target.Pixel(6, 4);
        EXPECT_GT(centre[0], 0) << horizontal;
        EXPECT_LT(centre[0], 255) << horizontal;
        EXPECT_GT(along[0], 0) << horizontal << Show(along);
        EXPECT_LT(along[0], centre[0]) << horizontal;
        EXPECT_EQ(across[0], 0) << horizontal << Show(across);
        // Written opaque, so the pass replaces its target under the alpha blend.
        EXPECT_EQ(along[3], 255);
        EXPECT_EQ(target.Pixel(4, 4, 1), centre);
    }
    glDeleteTextures(1, &source);
}

// The samplers are set to units 8 and 4, away from the default 0, so the sum depends on both
// uniforms taking effect: 100 + 50 = 150 red and 0 + 60 = 60 green.
TEST_F(ShaderOutputs, AdditivePassAddsTheGlowToThePicture) {
    OffscreenTarget target(4, 4);
    const GLuint picture = MakeTexture(1, 1, {100, 0, 0, 255});
    const GLuint glow = MakeTexture(1, 1, {50, 60, 0, 255});
    ShaderProgram* program = UseProgram("AdditiveRenderingQuad.shader");
    ASSERT_NE(program, nullptr);
    glActiveTexture(GL_TEXTURE8);
    glBindTexture(GL_TEXTURE_2D, glow);
    program->SetInt("forAdditive", 8);
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, picture);
    program->SetInt("ts_diffuse", 4);
    Quad(mManager)->Draw(-1, -1);
    EXPECT_TRUE(Near(target.Pixel(2, 2), {150, 60, 0, 255})) << Show(target.Pixel(2, 2));
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(1, &picture);
    glDeleteTextures(1, &glow);
}

// Every pixel of a target, rows bottom first, RGBA.
std::vector<unsigned char> Pixels(const OffscreenTarget& target) {
    // Reads from the framebuffer bound at the call and takes just the size from the target, so a
    // target must be read before another one is created. A row is a multiple of 4 bytes, so the
    // default pack alignment adds no padding.
    std::vector<unsigned char> pixels(static_cast<size_t>(target.mWidth) * static_cast<size_t>(target.mHeight) * 4);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, target.mWidth, target.mHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST_F(ShaderOutputs, ComposedWindowGivesThePixelsOfTheBlendedCompositions) {
    // 256 by 256 pictures where each texel's alpha and colours differ from picture to picture, so
    // that every alpha meets many colours and many composed targets.
    constexpr int kSize = 256;
    std::vector<GLuint> pictures;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::vector<unsigned char> texels(kSize * kSize * 4);
        // Unsigned arithmetic wraps modulo 2^32, so the noise is the same in each run and a
        // failure can be repeated. The top byte is used below because the low bits of such a
        // generator repeat after short periods.
        unsigned state = seed * 2654435761u;
        for (size_t i = 0; i < texels.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            texels[i] = static_cast<unsigned char>(state >> 24);
        }
        // Alpha 0 and 255 on whole rows, where a composition leaves or replaces its target.
        for (int x = 0; x < kSize; ++x) {
            texels[static_cast<size_t>(x) * 4 + 3] = 0;
            texels[static_cast<size_t>(kSize + x) * 4 + 3] = 255;
        }
        pictures.push_back(MakeTexture(kSize, kSize, texels));
    }
    Model* quad = Quad(mManager);
    ASSERT_NE(quad, nullptr);
    // Full light as the fade-in leaves it, a little short of 1, and exactly 1.
    for (float light : {1.0f, 0.999f}) {
        const ZEVec4 general(light, light, light, light);
        for (int count = 1; count <= 4; ++count) {
            // The passes it stands for: each picture over the cleared compose target, then the
            // target over the black window, all under the alpha blend.
            OffscreenTarget composed(kSize, kSize);
            ShaderProgram* quadProgram = UseProgram("RenderingQuad.shader");
            ASSERT_NE(quadProgram, nullptr);
            // Set once, but the light acts twice: on the pictures drawn into the composed target
            // and again when that target is drawn into the window, because a uniform keeps its
            // value in the program between draws.
            quadProgram->SetUniform("modColor", general);
            glActiveTexture(GL_TEXTURE0);
            for (int i = 0; i < count; ++i) {
                glBindTexture(GL_TEXTURE_2D, pictures[static_cast<size_t>(i)]);
                quad->Draw();
            }
            OffscreenTarget window(kSize, kSize);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glBindTexture(GL_TEXTURE_2D, composed.Texture(0));
            quad->Draw();
            const std::vector<unsigned char> expected = Pixels(window);

            OffscreenTarget direct(kSize, kSize);
            const std::string name = "ComposedWindow" + std::to_string(count) + ".shader";
            // The direct program is given no light, yet must match to the byte at 0.999 too.
            // Scaling an 8-bit value by 0.999 shifts it by at most 0.255, so alone it rounds back:
            // 200 becomes 199.8 and is stored as 200.
            ShaderProgram* program = UseProgram(name.c_str());
            ASSERT_NE(program, nullptr);
            static const char* const kNames[] = {"picture0", "picture1", "picture2", "picture3"};
            for (int i = 0; i < count; ++i) {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
                glBindTexture(GL_TEXTURE_2D, pictures[static_cast<size_t>(i)]);
                program->SetInt(kNames[i], i);
            }
            // The program combines the pictures itself and writes the final pixel, so the blend
            // must be off or its result would be mixed with the target again. It goes back on for
            // the next round's reference passes.
            glDisable(GL_BLEND);
            quad->Draw();
            glEnable(GL_BLEND);
            const std::vector<unsigned char> got = Pixels(direct);
            // The first differing byte names the spot: for byte 1035, 1035 / 4 is 258 with
            // remainder 3, thus row 1, column 2, alpha.
            size_t differing = 0;
            size_t first = got.size();
            for (size_t i = 0; i < got.size(); ++i)
                if (got[i] != expected[i] && differing++ == 0)
                    first = i;
            EXPECT_EQ(differing, 0u) << count << " spaces at light " << light << "; first at byte " << first << ": "
                                     << int(got[first < got.size() ? first : 0]) << " for "
                                     << int(expected[first < got.size() ? first : 0]);
            for (int i = count - 1; i >= 0; --i) {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
                glBindTexture(GL_TEXTURE_2D, 0);
            }
        }
    }
    glDeleteTextures(static_cast<GLsizei>(pictures.size()), pictures.data());
}

} // namespace
} // namespace ZEL
