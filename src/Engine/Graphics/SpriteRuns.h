#pragma once
// Runs of consecutive sprites that share program, mesh, texture and blending, drawn by one
// instanced draw instead of one draw each. Every sprite of a run goes through the same vertex
// and fragment sums as its own draw would ("TextureMapInstanced.shader" takes as instance values
// what a sprite's draw sets as uniforms) and the instances are drawn in the order they were
// added, so the picture is the one the single draws make.
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Math/Vector.h"

#include <vector>

namespace ZEL {

class Model;
class Renderable;
class ShaderProgram;

class SpriteRuns {
public:
    SpriteRuns() = default;
    ~SpriteRuns();
    SpriteRuns(const SpriteRuns&) = delete;
    SpriteRuns& operator=(const SpriteRuns&) = delete;

    // The camera's view-projection and the general colour of the runs to come; finds the
    // programs (without "TextureMapInstanced.shader" no sprite joins a run).
    void Start(const ZEMtx44& viewProj, const ZEVec4& generalColor);
    // Whether the renderable can join a run: a plain sprite (no derived kind, no outline) with
    // its transform, drawn with the texture map program. Its picture is found by Add.
    bool Takes(const Renderable& sprite, const ShaderProgram* program) const;
    // Adds the sprite to the run, after drawing the run so far when the sprite's mesh or texture
    // differs from it. False when the sprite has no picture to draw (reported as its own draw
    // reports it); nothing is added then.
    bool Add(Renderable& sprite, Model& mesh);
    // Draws the run, then leaves the bindings as a sprite's own draw leaves them (no mesh, no
    // program, no texture on unit 0, unit 0 active).
    void Flush();
    bool Empty() const { return mInstances.empty(); }

private:
    // What a sprite's draw sets as uniforms, in the layout of the instance attributes: the
    // model matrix and the texture transform by columns, then the tint.
    struct Instance {
        float model[16];
        float texTransform[9];
        float tint[4];
    };
    static_assert(sizeof(Instance) == 29 * sizeof(float), "the instance attributes are packed");

    // Binds the runs' vertex array (made on first use) over the mesh's buffers and the
    // instance buffer.
    unsigned ArraysFor(const Model& mesh);

    std::vector<Instance> mInstances;
    ZEMtx44 mViewProj;
    ZEVec4 mGeneralColor;
    ShaderProgram* mTextureMap = nullptr;
    ShaderProgram* mProgram = nullptr;
    Model* mMesh = nullptr;
    unsigned mTexture = 0;
    unsigned mInstanceBuffer = 0;
    unsigned mArrays = 0;
};

} // namespace ZEL
