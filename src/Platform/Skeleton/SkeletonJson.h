#pragma once
// Reads skeleton JSON, our own form, into SkeletonData, at a scale.
//
// The form: one JSON object. Keys not named here are ignored; a named key of the wrong type, a
// missing required key, a reference to an unknown bone, slot or region, or a value out of range
// fails the whole read with one error line naming the file and the key.
//   "bones": array, required, at least one, parents before their children. Each:
//       "name"       string, required, unique
//       "parent"     string, the name of a bone listed earlier; required for every bone but the
//                    first, which must have none
//       "length", "x", "y"       numbers, default 0
//       "rotation"   degrees counter-clockwise, default 0
//       "scaleX", "scaleY"       numbers, default 1
//   "slots": array, required (may be empty), in setup draw order, first at the back. Each:
//       "name"       string, required, unique
//       "bone"       string, required
//       "color"      "RRGGBBAA" or "RRGGBB", default "ffffffff"
//       "attachment" string or null: the setup attachment, default none; some skin must hold an
//                    attachment of that name for the slot
//   "skins": array, default none. Each:
//       "name"       string, required, unique. The skin "default" is where a skeleton looks for
//                    any name that its own skin lacks
//       "attachments" object, default empty: slot name -> object: attachment name -> attachment
//   An attachment is an object:
//       "type"       "region" (default), "mesh" or "clipping"
//     region:
//       "path"       the atlas region's name, default the attachment's name
//       "x", "y", "rotation", "scaleX", "scaleY"   placement in the slot bone's space, as for bones
//       "width", "height"        required, positive: the size the whole region picture is shown at
//       "color"      as for slots
//     mesh:
//       "path", "color"          as for regions
//       "uvs"        required: u, v of each vertex within the upright region picture,
//                    (0, 0) its top-left and (1, 1) its bottom-right corner
//       "triangles"  required: three vertex indices per triangle
//       "vertices"   x, y of each vertex in the slot bone's space, or instead
//       "weights"    per vertex an array of influences, each [bone name, x, y, weight] with x, y
//                    in that bone's space; the weights of a vertex are used as given
//     clipping:
//       "end"        required: the name of the last slot that it clips
//       "vertices" or "weights"  the polygon, at least 3 vertices, as for meshes
//   "animations": object, default empty, animation name -> object; the file's order is kept:
//       "bones"      object: bone name -> object with any of
//                    "rotate": keys with "value" (degrees added to the setup rotation, default 0),
//                    "translate": keys with "x", "y" (added to the setup position, default 0),
//                    "scale": keys with "x", "y" (multiplying the setup scale, default 1)
//       "slots"      object: slot name -> object with any of
//                    "color": keys with "color" (required, as for slots),
//                    "attachment": keys with "name" (required, string or null for none)
//       Keys are arrays of objects with "time" (seconds, default 0, never decreasing along an
//       array) and, except attachment keys, "curve": "linear" (default) or "stepped".
//       An animation lasts until its latest key.
// The reader's scale multiplies every length and position: bone lengths and positions,
// translate keys, region placement and size, vertex and influence positions.
#include "Platform/Skeleton/SkeletonData.h"

#include <memory>
#include <string>

namespace ZEL::Platform::Skeleton {

class Atlas;
class AttachmentLoader;

class SkeletonJson {
public:
    // The loader is borrowed; with none, attachments get no region and use their texture
    // coordinates as they stand.
    explicit SkeletonJson(AttachmentLoader* attachmentLoader);
    // Finds regions in the atlas (borrowed) through an AtlasAttachmentLoader of its own.
    explicit SkeletonJson(Atlas* atlas);
    ~SkeletonJson();
    SkeletonJson(const SkeletonJson&) = delete;
    SkeletonJson& operator=(const SkeletonJson&) = delete;

    void setScale(float scale) { mScale = scale; }
    float getScale() const { return mScale; }

    // The skeleton data of the file (a path may use '/' or '\'), or null with getError set.
    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);
    // The same from JSON text; `source` names it in error lines.
    std::unique_ptr<SkeletonData> readSkeletonData(const std::string& json, const std::string& source);
    // Empty after a successful read; otherwise one line: the file, the key and what was wrong.
    const std::string& getError() const { return mError; }

private:
    AttachmentLoader* mAttachmentLoader;
    std::unique_ptr<AttachmentLoader> mOwnLoader;
    float mScale = 1.0f;
    std::string mError;
};

} // namespace ZEL::Platform::Skeleton
