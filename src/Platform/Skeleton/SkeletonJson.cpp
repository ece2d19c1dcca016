/*
 * Turns skeleton JSON text into a SkeletonData, or gives null and leaves one error message. The
 * text is parsed whole, then a Reader made for that call walks the tree: bones, slots, skins, a
 * check of the setup attachments, animations. That order is needed because each section looks
 * names up in what the earlier ones added. A failing helper returns false or null, its callers
 * pass that straight up, and the half-built data is destroyed with the Reader.
 */
#include "Platform/Skeleton/SkeletonJson.h"

#include "Platform/Files.h"
#include "Platform/Skeleton/Animation.h"
#include "Platform/Skeleton/AttachmentLoader.h"
#include "Platform/Skeleton/Report.h"

#include <nlohmann/json.hpp>

#include <limits>


namespace ZEL::Platform::Skeleton {
namespace {

// Ordered, because the file's animation order is what "the first animation" means.
using Json = nlohmann::ordered_json;

// Supplies the "found" half of a WrongType message. Integers, unsigned integers and floating-point
// numbers are separate JSON types here, so they share the default branch.
const char* TypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    default:
        return value.is_number() ? "a number" : "something else";
    }
}

// A JSON number that a float can hold; a larger one has no float to become.
bool FitsFloat(const Json& value) {
    if (!value.is_number())
        return false;
    // Compared as a double, because converting an out-of-range double to float is undefined. For
    // example 1e39 is a valid double but lies past the float limit of about 3.4e38, so it is
    // refused.
    const double number = value.get<double>();
    return number <= std::numeric_limits<float>::max() && number >= -std::numeric_limits<float>::max();
}

// Builds the dotted path shown in messages: "bones[2]" and "name" give "bones[2].name". Top-level
// keys come with an empty path and get no leading dot.
std::string Key(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

std::string Index(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Every read goes through here so that a failure names the file, the key and what was expected,
// and the first failure is the one reported.
class Reader {
public:
    // The source and the error string are kept by reference, so both must outlive the Reader. The
    // error must be empty at the start, since Fail keeps a message that is already there and
    // several methods read a non-empty one as a failure.
    Reader(const std::string& source, float scale, AttachmentLoader* loader, std::string& error)
        : mSource(source), mScale(scale), mLoader(loader), mError(error) {}

    std::unique_ptr<SkeletonData> Read(const Json& root);

private:
    // Returns false in every case, so that a caller can report and leave in one statement.
    bool Fail(const std::string& key, const std::string& what) {
        if (mError.empty())
            mError = mSource + ": \"" + key + "\": " + what;
        return false;
    }
    bool WrongType(const std::string& key, const char* expected, const Json& found) {
        return Fail(key, std::string("expected ") + expected + ", found " + TypeName(found));
    }

    // The pointer leads into the parsed tree and is good only while that tree lives unchanged. A
    // key whose value is JSON null counts as present, so null from here means the key is absent.
    const Json* Member(const Json& object, const char* key) {
        auto found = object.find(key);
        return found == object.end() ? nullptr : &*found;
    }

    // Only an absent key takes the fallback. A present value of the wrong type or size is an error
    // and leaves `out` as it was, so a mistake in the file is not hidden behind a default.
    bool Number(const Json& object, const char* key, const std::string& path, float& out, float fallback) {
        const Json* value = Member(object, key);
        if (!value) {
            out = fallback;
            return true;
        }
        if (!value->is_number())
            return WrongType(Key(path, key), "a number", *value);
        if (!FitsFloat(*value))
            return Fail(Key(path, key), "a number past what a float holds");
        out = value->get<float>();
        return true;
    }

    bool RequiredNumber(const Json& object, const char* key, const std::string& path, float& out) {
        if (!Member(object, key))
            return Fail(Key(path, key), "missing key");
        // The fallback is never used here, because the key has just been found.
        return Number(object, key, path, out, 0.0f);
    }

    // An empty string in the file is accepted, unlike in Name below. On a wrong type `out` is not
    // written.
    bool String(const Json& object, const char* key, const std::string& path, std::string& out, bool required,
                const std::string& fallback = {}) {
        const Json* value = Member(object, key);
        if (!value) {
            if (required)
                return Fail(Key(path, key), "missing key");
            out = fallback;
            return true;
        }
        if (!value->is_string())
            return WrongType(Key(path, key), "a string", *value);
        out = value->get<std::string>();
        return true;
    }

    // A string, or null for none.
    bool Name(const Json& object, const char* key, const std::string& path, std::string& out, bool required) {
        // An empty result stands for "no attachment" in the slots and keys that store it.
        // `required` is about the key alone: a required name may still be null, but it has to be
        // written out.
        const Json* value = Member(object, key);
        if (!value) {
            out.clear();
            return required ? Fail(Key(path, key), "missing key") : true;
        }
        if (value->is_null()) {
            out.clear();
            return true;
        }
        if (!value->is_string())
            return WrongType(Key(path, key), "a string or null", *value);
        out = value->get<std::string>();
        // Refused because an empty string would otherwise be indistinguishable from null once
        // stored.
        if (out.empty())
            return Fail(Key(path, key), "expected a name, found an empty string; null means none");
        return true;
    }

    // An absent optional colour resets `out` to a default Color. Callers may pass an attachment's
    // own colour, which is then written in place.
    bool ColorValue(const Json& object, const char* key, const std::string& path, Color& out, bool required) {
        const Json* value = Member(object, key);
        if (!value) {
            out = Color();
            return required ? Fail(Key(path, key), "missing key") : true;
        }
        // The string test has to come first, since get_ref throws when the value has another type.
        if (!value->is_string() || !ParseHexColor(value->get_ref<const std::string&>(), out))
            return Fail(Key(path, key), "expected a colour \"RRGGBBAA\" or \"RRGGBB\"");
        return true;
    }

    // Null can mean two things when the key is optional: absent, or present with the wrong type.
    // Only the second sets mError, so such a caller has to look there to tell them apart. With
    // `required` set, null is a reported failure in both cases.
    const Json* Array(const Json& object, const char* key, const std::string& path, bool required) {
        const Json* value = Member(object, key);
        if (!value) {
            if (required)
                Fail(Key(path, key), "missing key");
            return nullptr;
        }
        if (!value->is_array()) {
            WrongType(Key(path, key), "an array", *value);
            return nullptr;
        }
        return value;
    }

    // An absent object is not an error, so a caller that gets null has to test mError before
    // treating the section as left out.
    const Json* Object(const Json& object, const char* key, const std::string& path) {
        const Json* value = Member(object, key);
        if (value && !value->is_object()) {
            WrongType(Key(path, key), "an object", *value);
            return nullptr;
        }
        return value;
    }

    // Replaces the contents of `out`, each number multiplied by `scale`: mScale for positions, 1
    // for texture coordinates, which are not lengths. After a failure `out` may hold the numbers
    // read so far.
    bool Numbers(const Json& array, const std::string& path, std::vector<float>& out, float scale) {
        out.clear();
        for (size_t i = 0; i < array.size(); ++i) {
            if (!array[i].is_number())
                return WrongType(Index(path, i), "a number", array[i]);
            if (!FitsFloat(array[i]))
                return Fail(Index(path, i), "a number past what a float holds");
            out.push_back(array[i].get<float>() * scale);
        }
        return true;
    }

    bool ReadBones(const Json& root);
    bool ReadSlots(const Json& root);
    bool ReadSkins(const Json& root);
    bool ReadAttachment(Skin& skin, size_t slotIndex, const std::string& name, const Json& value,
                        const std::string& path);
    bool ReadPolygon(VertexAttachment& attachment, const Json& value, const std::string& path, size_t& vertexCount);
    bool CheckSetupAttachments();
    bool ReadAnimations(const Json& root);
    bool ReadAnimation(const std::string& name, const Json& value, const std::string& path);
    bool ReadCurveKeys(CurveTimeline& timeline, const Json& keys, const std::string& path);
    bool ReadAttachmentKeys(AttachmentTimeline& timeline, const Json& keys, const std::string& path);
    bool HasAttachment(size_t slotIndex, const std::string& name) const;

    const std::string& mSource;
    float mScale;
    AttachmentLoader* mLoader;
    std::string& mError;
    // Filled section by section and searched by the later sections; Read hands it out only when
    // all of them have succeeded.
    std::unique_ptr<SkeletonData> mData;
};

std::unique_ptr<SkeletonData> Reader::Read(const Json& root) {
    // Tested before anything else, so that a file holding, say, an array is reported as such and
    // not as lacking its "bones" key.
    if (!root.is_object()) {
        WrongType("(top level)", "an object", root);
        return nullptr;
    }
    mData = std::make_unique<SkeletonData>();
    if (!ReadBones(root) || !ReadSlots(root) || !ReadSkins(root) || !CheckSetupAttachments() ||
        !ReadAnimations(root))
        return nullptr;
    // A member is not moved out implicitly on return, and a unique_ptr cannot be copied, so the
    // move is spelled out.
    return std::move(mData);
}

// Adds bones in file order and looks for a parent only among those already added. That keeps
// parents ahead of their children and rules out cycles: in a list of root, hip, leg, the leg may
// hang on the hip but the hip not on the leg, nor a bone on itself.
bool Reader::ReadBones(const Json& root) {
    const Json* bones = Array(root, "bones", "", true);
    if (!bones)
        return false;
    // Data that gets through therefore has a root bone at index 0.
    if (bones->empty())
        return Fail("bones", "expected at least one bone");
    for (size_t i = 0; i < bones->size(); ++i) {
        const Json& value = (*bones)[i];
        std::string path = Index("bones", i);
        if (!value.is_object())
            return WrongType(path, "an object", value);
        auto bone = std::make_unique<BoneData>();
        if (!String(value, "name", path, bone->mName, true))
            return false;
        // Names must be unique because slots, weights and animations refer to bones by name and a
        // lookup returns the first match; a second bone would be unreachable.
        if (mData->findBone(bone->mName))
            return Fail(Key(path, "name"), "a second bone named \"" + bone->mName + "\"");
        if (i == 0) {
            // The presence of the key is what counts, so even a null parent is refused on the
            // first bone.
            if (Member(value, "parent"))
                return Fail(Key(path, "parent"), "the first bone is the root and has no parent");
        } else {
            std::string parent;
            if (!String(value, "parent", path, parent, true))
                return false;
            bone->mParent = mData->findBone(parent);
            if (!bone->mParent)
                return Fail(Key(path, "parent"), "no bone named \"" + parent + "\" is listed before this one");
        }
        // Scale falls back to 1 and the rest to 0, the same values BoneData starts with.
        if (!Number(value, "length", path, bone->mLength, 0.0f) || !Number(value, "x", path, bone->mX, 0.0f) ||
            !Number(value, "y", path, bone->mY, 0.0f) || !Number(value, "rotation", path, bone->mRotation, 0.0f) ||
            !Number(value, "scaleX", path, bone->mScaleX, 1.0f) || !Number(value, "scaleY", path, bone->mScaleY, 1.0f))
            return false;
        // Only lengths and positions take the import scale; rotation and the scale factors have no
        // length in them. With mScale 0.5, a bone at x 100 is stored at x 50.
        bone->mLength *= mScale;
        bone->mX *= mScale;
        bone->mY *= mScale;
        mData->addBone(std::move(bone));
    }
    return true;
}

// The "slots" key must be present, but its array may be empty. File order becomes the slot index,
// and so the setup draw order.
bool Reader::ReadSlots(const Json& root) {
    const Json* slots = Array(root, "slots", "", true);
    if (!slots)
        return false;
    for (size_t i = 0; i < slots->size(); ++i) {
        const Json& value = (*slots)[i];
        std::string path = Index("slots", i);
        if (!value.is_object())
            return WrongType(path, "an object", value);
        auto slot = std::make_unique<SlotData>();
        std::string bone;
        if (!String(value, "name", path, slot->mName, true) || !String(value, "bone", path, bone, true))
            return false;
        if (mData->findSlot(slot->mName))
            return Fail(Key(path, "name"), "a second slot named \"" + slot->mName + "\"");
        // All bones are known by now, so a slot may name any of them.
        slot->mBone = mData->findBone(bone);
        if (!slot->mBone)
            return Fail(Key(path, "bone"), "no bone named \"" + bone + "\"");
        // The attachment name is only noted here. The skins that would hold it have not been read
        // yet, so CheckSetupAttachments verifies it later.
        if (!ColorValue(value, "color", path, slot->mColor, false) ||
            !Name(value, "attachment", path, slot->mAttachmentName, false))
            return false;
        mData->addSlot(std::move(slot));
    }
    return true;
}

bool Reader::ReadSkins(const Json& root) {
    if (!Member(root, "skins"))
        return true;
    // Absence was dealt with above, so null here can only mean a wrong type, which Array has
    // already reported.
    const Json* skins = Array(root, "skins", "", false);
    if (!skins)
        return false;
    for (size_t i = 0; i < skins->size(); ++i) {
        const Json& value = (*skins)[i];
        std::string path = Index("skins", i);
        if (!value.is_object())
            return WrongType(path, "an object", value);
        std::string name;
        if (!String(value, "name", path, name, true))
            return false;
        if (mData->findSkin(name))
            return Fail(Key(path, "name"), "a second skin named \"" + name + "\"");
        // Added while still empty, so that the loader and the attachments below work on the skin
        // in its final place. If one of them fails, the skin goes away with the rest of the data.
        Skin* skin = mData->addSkin(std::make_unique<Skin>(name));
        const Json* attachments = Object(value, "attachments", path);
        // Separates a wrong type from a skin that simply lists no attachments. Earlier failures
        // have already left the method, so a message here comes from the line above.
        if (!mError.empty())
            return false;
        if (!attachments)
            continue;
        std::string attachmentsPath = Key(path, "attachments");
        // The tree is nested by slot name, then attachment name. With slot "arm" at index 2, an
        // entry "sleeve" under "arm" is filed under (2, "sleeve"), and errors in the first skin
        // name it as skins[0].attachments.arm.sleeve.
        for (const auto& [slotName, perSlot] : attachments->items()) {
            std::string slotPath = Key(attachmentsPath, slotName);
            SlotData* slot = mData->findSlot(slotName);
            if (!slot)
                return Fail(slotPath, "no slot of that name");
            if (!perSlot.is_object())
                return WrongType(slotPath, "an object", perSlot);
            for (const auto& [attachmentName, attachment] : perSlot.items()) {
                if (!ReadAttachment(*skin, static_cast<size_t>(slot->mIndex), attachmentName, attachment,
                                    Key(slotPath, attachmentName)))
                    return false;
            }
        }
    }
    return true;
}

// Reads the corners of a mesh or clipping polygon in one of two forms: plain x, y pairs, or a list
// of bone influences per vertex. If "weights" is present it decides, and "vertices" is not looked
// at. The count goes back to the caller, which sets its own limits on it.
bool Reader::ReadPolygon(VertexAttachment& attachment, const Json& value, const std::string& path,
                         size_t& vertexCount) {
    const Json* weights = Member(value, "weights");
    if (!weights) {
        const Json* vertices = Array(value, "vertices", path, false);
        // Asked for as optional, so that a missing key can get a message that also mentions
        // "weights". A wrong type has already been reported and must only be passed on.
        if (!vertices)
            return mError.empty() ? Fail(Key(path, "vertices"), "missing key (or \"weights\")") : false;
        std::vector<float> numbers;
        if (!Numbers(*vertices, Key(path, "vertices"), numbers, mScale))
            return false;
        // Eight numbers make four vertices; seven would leave an x without its y.
        if (numbers.size() % 2)
            return Fail(Key(path, "vertices"), "expected x, y pairs: an even count of numbers");
        vertexCount = numbers.size() / 2;
        attachment.setVertices(std::move(numbers));
        return true;
    }
    std::string weightsPath = Key(path, "weights");
    if (!weights->is_array())
        return WrongType(weightsPath, "an array", *weights);
    std::vector<std::vector<VertexInfluence>> all;
    for (size_t v = 0; v < weights->size(); ++v) {
        const Json& vertex = (*weights)[v];
        std::string vertexPath = Index(weightsPath, v);
        if (!vertex.is_array() || vertex.empty())
            return Fail(vertexPath, "expected a non-empty array of influences [bone, x, y, weight]");
        std::vector<VertexInfluence> influences;
        for (size_t k = 0; k < vertex.size(); ++k) {
            const Json& influence = vertex[k];
            std::string influencePath = Index(vertexPath, k);
            // The tests rely on running left to right: the size is known to be 4 before elements
            // are indexed, and the first is known to be a string before it is read as a bone name.
            // FitsFloat turns down non-numbers as well as oversized ones.
            if (!influence.is_array() || influence.size() != 4 || !influence[0].is_string() ||
                !FitsFloat(influence[1]) || !FitsFloat(influence[2]) || !FitsFloat(influence[3]))
                return Fail(influencePath, "expected an influence [bone name, x, y, weight]");
            BoneData* bone = mData->findBone(influence[0].get<std::string>());
            if (!bone)
                return Fail(influencePath, "no bone named \"" + influence[0].get<std::string>() + "\"");
            // The bone name becomes an index, and x and y are scaled while the weight is not. With
            // mScale 2 and "arm" at index 3, ["arm", 10, 4, 0.5] is stored as {3, 20, 8, 0.5}.
            influences.push_back({bone->mIndex, influence[1].get<float>() * mScale, influence[2].get<float>() * mScale,
                                  influence[3].get<float>()});
        }
        all.push_back(std::move(influences));
    }
    vertexCount = all.size();
    attachment.setWeights(std::move(all));
    return true;
}

// Builds one attachment according to its type. Each branch creates the object, through the loader
// if there is one, fills and checks it, and hands it to the skin as the last step, so the skin
// does not receive one that failed halfway.
bool Reader::ReadAttachment(Skin& skin, size_t slotIndex, const std::string& name, const Json& value,
                            const std::string& path) {
    if (!value.is_object())
        return WrongType(path, "an object", value);
    std::string type;
    if (!String(value, "type", path, type, false, "region"))
        return false;

    if (type == "region") {
        std::string atlasPath;
        // Without a "path", the attachment's own name serves as the path.
        if (!String(value, "path", path, atlasPath, false, name))
            return false;
        std::unique_ptr<RegionAttachment> region;
        // A loader may refuse by returning null, and its reason becomes the error text. With no
        // loader the attachment is created directly and just remembers its path.
        if (mLoader) {
            std::string why;
            region = mLoader->newRegionAttachment(skin, name, atlasPath, why);
            if (!region)
                return Fail(path, why);
        } else {
            region = std::make_unique<RegionAttachment>(name);
            region->setPath(atlasPath);
        }
        float x, y, rotation, scaleX, scaleY, width, height;
        // Width and height have no default and must be given. The floats start uninitialised,
        // which is fine because each successful call writes its own and the chain stops at the
        // first failure.
        if (!Number(value, "x", path, x, 0.0f) || !Number(value, "y", path, y, 0.0f) ||
            !Number(value, "rotation", path, rotation, 0.0f) || !Number(value, "scaleX", path, scaleX, 1.0f) ||
            !Number(value, "scaleY", path, scaleY, 1.0f) || !RequiredNumber(value, "width", path, width) ||
            !RequiredNumber(value, "height", path, height) ||
            !ColorValue(value, "color", path, region->getColor(), false))
            return false;
        // If both sizes are bad, the message names the width.
        if (width <= 0.0f || height <= 0.0f)
            return Fail(Key(path, width <= 0.0f ? "width" : "height"), "expected a positive size");
        region->setX(x * mScale);
        region->setY(y * mScale);
        region->setRotation(rotation);
        region->setScaleX(scaleX);
        region->setScaleY(scaleY);
        region->setWidth(width * mScale);
        region->setHeight(height * mScale);
        // Called after the setters, so that it works with the final, scaled values.
        region->updateRegion();
        skin.setAttachment(slotIndex, name, std::move(region));
        return true;
    }

    if (type == "mesh") {
        std::string atlasPath;
        if (!String(value, "path", path, atlasPath, false, name))
            return false;
        std::unique_ptr<MeshAttachment> mesh;
        if (mLoader) {
            std::string why;
            mesh = mLoader->newMeshAttachment(skin, name, atlasPath, why);
            if (!mesh)
                return Fail(path, why);
        } else {
            mesh = std::make_unique<MeshAttachment>(name);
            mesh->setPath(atlasPath);
        }
        if (!ColorValue(value, "color", path, mesh->getColor(), false))
            return false;
        size_t vertexCount = 0;
        // Has to come before the texture coordinates and triangles, since both are checked against
        // the vertex count.
        if (!ReadPolygon(*mesh, value, path, vertexCount))
            return false;
        if (vertexCount < 3)
            return Fail(path, "expected at least 3 vertices");
        // Triangles store their indices as unsigned short. At the limit of 65535 vertices, the
        // highest index is 65534 and still fits.
        if (vertexCount > 65535)
            return Fail(path, "more vertices than 16-bit indices reach");
        const Json* uvs = Array(value, "uvs", path, true);
        std::vector<float> numbers;
        if (!uvs || !Numbers(*uvs, Key(path, "uvs"), numbers, 1.0f))
            return false;
        // Four vertices need exactly eight numbers.
        if (numbers.size() != vertexCount * 2)
            return Fail(Key(path, "uvs"), "expected u, v for each of the " + std::to_string(vertexCount) + " vertices");
        mesh->setRegionUVs(std::move(numbers));
        const Json* triangles = Array(value, "triangles", path, true);
        if (!triangles)
            return false;
        if (triangles->empty() || triangles->size() % 3)
            return Fail(Key(path, "triangles"), "expected three vertex indices per triangle");
        std::vector<unsigned short> indices;
        for (size_t i = 0; i < triangles->size(); ++i) {
            const Json& index = (*triangles)[i];
            // The integer test comes first because reading 1.5 as a long long would quietly give
            // 1. The range is checked in the wide type, before the cast below, which would wrap
            // 65536 round to 0. With four vertices, 0 to 3 are accepted.
            if (!index.is_number_integer() || index.get<long long>() < 0 ||
                index.get<long long>() >= static_cast<long long>(vertexCount))
                return Fail(Index(Key(path, "triangles"), i),
                            "expected a vertex index from 0 to " + std::to_string(vertexCount - 1));
            indices.push_back(static_cast<unsigned short>(index.get<long long>()));
        }
        mesh->setTriangles(std::move(indices));
        mesh->updateRegion();
        skin.setAttachment(slotIndex, name, std::move(mesh));
        return true;
    }

    if (type == "clipping") {
        std::unique_ptr<ClippingAttachment> clip;
        if (mLoader) {
            std::string why;
            clip = mLoader->newClippingAttachment(skin, name, why);
            if (!clip)
                return Fail(path, why);
        } else {
            clip = std::make_unique<ClippingAttachment>(name);
        }
        std::string end;
        if (!String(value, "end", path, end, true))
            return false;
        // Slots are complete at this point, so any of them may be named. An unknown name gives
        // null, which the next test catches before the skin gets the attachment.
        clip->setEndSlot(mData->findSlot(end));
        if (!clip->getEndSlot())
            return Fail(Key(path, "end"), "no slot named \"" + end + "\"");
        size_t vertexCount = 0;
        if (!ReadPolygon(*clip, value, path, vertexCount))
            return false;
        if (vertexCount < 3)
            return Fail(path, "expected at least 3 vertices");
        skin.setAttachment(slotIndex, name, std::move(clip));
        return true;
    }

    // An unknown type stops the whole read instead of being skipped.
    return Fail(Key(path, "type"), "expected \"region\", \"mesh\" or \"clipping\", found \"" + type + "\"");
}

// One skin holding the name is enough. A slot stores just a name, and different skins may file
// their own attachment under it.
bool Reader::HasAttachment(size_t slotIndex, const std::string& name) const {
    for (Skin* skin : mData->getSkins()) {
        if (skin->getAttachment(slotIndex, name))
            return true;
    }
    return false;
}

// Completes the check ReadSlots could not make, so it must run after ReadSkins. Slots with an
// empty name show nothing and pass. The slot's index equals its place in the file, so it also
// serves to rebuild the path for the message.
bool Reader::CheckSetupAttachments() {
    for (SlotData* slot : mData->getSlots()) {
        if (!slot->mAttachmentName.empty() && !HasAttachment(static_cast<size_t>(slot->mIndex), slot->mAttachmentName))
            return Fail(Key(Index("slots", static_cast<size_t>(slot->mIndex)), "attachment"),
                        "no skin holds \"" + slot->mAttachmentName + "\" for slot \"" + slot->mName + "\"");
    }
    return true;
}

bool Reader::ReadAnimations(const Json& root) {
    const Json* animations = Object(root, "animations", "");
    // A skeleton without animations is valid; a value of the wrong type is not, and has left a
    // message.
    if (!animations)
        return mError.empty();
    for (const auto& [name, value] : animations->items()) {
        if (!ReadAnimation(name, value, Key("animations", name)))
            return false;
    }
    return true;
}

// Reads the keys of rotate, translate, scale and colour timelines alike. The timeline's own
// property decides which values are read, and each key is appended only once it is complete.
bool Reader::ReadCurveKeys(CurveTimeline& timeline, const Json& keys, const std::string& path) {
    if (!keys.is_array())
        return WrongType(path, "an array of keys", keys);
    // Starting from 0 refuses a negative first time. Equal times are allowed: 0, 0.5, 0.5 passes,
    // while 0.5, 0.2 fails. A key without "time" counts as 0, so it fails after any later key.
    float last = 0.0f;
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& value = keys[i];
        std::string keyPath = Index(path, i);
        if (!value.is_object())
            return WrongType(keyPath, "an object", value);
        CurveTimeline::Key key;
        if (!Number(value, "time", keyPath, key.mTime, 0.0f))
            return false;
        if (key.mTime < last)
            return Fail(Key(keyPath, "time"), "keys must not go back in time");
        last = key.mTime;
        std::string curve;
        if (!String(value, "curve", keyPath, curve, false, "linear"))
            return false;
        if (curve != "linear" && curve != "stepped")
            return Fail(Key(keyPath, "curve"), "expected \"linear\" or \"stepped\"");
        key.mCurve = curve == "stepped" ? CurveType_Stepped : CurveType_Linear;
        // Missing values become 0 for rotation and translation but 1 for scale. Translation is the
        // only length among them, so it alone is multiplied by mScale.
        switch (timeline.getProperty()) {
        case TimelineProperty_Rotate:
            if (!Number(value, "value", keyPath, key.mValues[0], 0.0f))
                return false;
            break;
        case TimelineProperty_Translate:
            if (!Number(value, "x", keyPath, key.mValues[0], 0.0f) || !Number(value, "y", keyPath, key.mValues[1], 0.0f))
                return false;
            key.mValues[0] *= mScale;
            key.mValues[1] *= mScale;
            break;
        case TimelineProperty_Scale:
            if (!Number(value, "x", keyPath, key.mValues[0], 1.0f) || !Number(value, "y", keyPath, key.mValues[1], 1.0f))
                return false;
            break;
        // The colour is spread over the four values as r, g, b, a. It has no default, so each key
        // must state it.
        case TimelineProperty_Color: {
            Color color;
            if (!ColorValue(value, "color", keyPath, color, true))
                return false;
            key.mValues[0] = color.r;
            key.mValues[1] = color.g;
            key.mValues[2] = color.b;
            key.mValues[3] = color.a;
            break;
        }
        // Carries no numeric values; attachment keys have a key type of their own and go through
        // ReadAttachmentKeys.
        case TimelineProperty_Attachment:
            break;
        }
        timeline.addKey(key);
    }
    return true;
}

// Follows the same time rule as ReadCurveKeys, but each key holds a name instead of numbers. The
// name must be written even to show nothing: {"time": 1, "name": null} is stored with an empty
// name.
bool Reader::ReadAttachmentKeys(AttachmentTimeline& timeline, const Json& keys, const std::string& path) {
    if (!keys.is_array())
        return WrongType(path, "an array of keys", keys);
    float last = 0.0f;
    size_t slotIndex = static_cast<size_t>(timeline.getTargetIndex());
    for (size_t i = 0; i < keys.size(); ++i) {
        const Json& value = keys[i];
        std::string keyPath = Index(path, i);
        if (!value.is_object())
            return WrongType(keyPath, "an object", value);
        AttachmentTimeline::Key key;
        if (!Number(value, "time", keyPath, key.mTime, 0.0f) || !Name(value, "name", keyPath, key.mName, true))
            return false;
        if (key.mTime < last)
            return Fail(Key(keyPath, "time"), "keys must not go back in time");
        last = key.mTime;
        // An empty name comes from null and needs no attachment. Any other must be held by some
        // skin for this slot, which is why the skins are read before the animations.
        if (!key.mName.empty() && !HasAttachment(slotIndex, key.mName))
            return Fail(Key(keyPath, "name"), "no skin holds \"" + key.mName + "\" for this slot");
        timeline.addKey(std::move(key));
    }
    return true;
}

// Collects the timelines in a local list, those of bones first and then those of slots, each in
// file order. The Animation is created only after all of them have been read, so a failure leaves
// none behind.
bool Reader::ReadAnimation(const std::string& name, const Json& value, const std::string& path) {
    if (!value.is_object())
        return WrongType(path, "an object", value);
    std::vector<std::unique_ptr<Timeline>> timelines;

    const Json* bones = Object(value, "bones", path);
    // Null alone would not tell a missing "bones" from one of the wrong type, so the error text is
    // tested.
    if (!mError.empty())
        return false;
    if (bones) {
        for (const auto& [boneName, perBone] : bones->items()) {
            std::string bonePath = Key(Key(path, "bones"), boneName);
            BoneData* bone = mData->findBone(boneName);
            if (!bone)
                return Fail(bonePath, "no bone of that name");
            if (!perBone.is_object())
                return WrongType(bonePath, "an object", perBone);
            for (const auto& [kind, keys] : perBone.items()) {
                // The class chosen here fixes the property that ReadCurveKeys switches on. The
                // bone is passed on by index, so the name is not needed after loading.
                std::unique_ptr<CurveTimeline> timeline;
                if (kind == "rotate")
                    timeline = std::make_unique<RotateTimeline>(bone->mIndex);
                else if (kind == "translate")
                    timeline = std::make_unique<TranslateTimeline>(bone->mIndex);
                else if (kind == "scale")
                    timeline = std::make_unique<ScaleTimeline>(bone->mIndex);
                else
                    return Fail(Key(bonePath, kind), "expected a timeline \"rotate\", \"translate\" or \"scale\"");
                if (!ReadCurveKeys(*timeline, keys, Key(bonePath, kind)))
                    return false;
                timelines.push_back(std::move(timeline));
            }
        }
    }

    const Json* slots = Object(value, "slots", path);
    if (!mError.empty())
        return false;
    if (slots) {
        for (const auto& [slotName, perSlot] : slots->items()) {
            std::string slotPath = Key(Key(path, "slots"), slotName);
            SlotData* slot = mData->findSlot(slotName);
            if (!slot)
                return Fail(slotPath, "no slot of that name");
            if (!perSlot.is_object())
                return WrongType(slotPath, "an object", perSlot);
            for (const auto& [kind, keys] : perSlot.items()) {
                // The two kinds part ways here because their keys have different types and so need
                // different readers.
                if (kind == "color") {
                    auto timeline = std::make_unique<ColorTimeline>(slot->mIndex);
                    if (!ReadCurveKeys(*timeline, keys, Key(slotPath, kind)))
                        return false;
                    timelines.push_back(std::move(timeline));
                } else if (kind == "attachment") {
                    auto timeline = std::make_unique<AttachmentTimeline>(slot->mIndex);
                    if (!ReadAttachmentKeys(*timeline, keys, Key(slotPath, kind)))
                        return false;
                    timelines.push_back(std::move(timeline));
                } else {
                    return Fail(Key(slotPath, kind), "expected a timeline \"color\" or \"attachment\"");
                }
            }
        }
    }
    // Reached for an empty object too, which gives an animation without timelines.
    mData->addAnimation(std::make_unique<Animation>(name, std::move(timelines)));
    return true;
}

} // namespace

// The loader is borrowed and must stay alive for as long as this object reads. Null is allowed:
// attachments are then created without one.
SkeletonJson::SkeletonJson(AttachmentLoader* attachmentLoader) : mAttachmentLoader(attachmentLoader) {}

SkeletonJson::SkeletonJson(Atlas* atlas)
    : mAttachmentLoader(nullptr), mOwnLoader(std::make_unique<AtlasAttachmentLoader>(atlas)) {
    // Set in the body, when mOwnLoader is certain to exist whatever order the members are declared
    // in.
    mAttachmentLoader = mOwnLoader.get();
}

SkeletonJson::~SkeletonJson() = default;

// The path doubles as the source name, so it begins the error messages and supplies the skeleton's
// name.
std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& path) {
    FileContent file = ReadRegularFile(path, kMaxSkeletonFileBytes);
    if (file.result != ReadResult::Ok) {
        mError = path + ": cannot open the skeleton file";
        // A missing file needs no further explanation; other failures add the reason given by the
        // file reader.
        if (file.result != ReadResult::Missing)
            mError += " (" + file.reason + ")";
        return nullptr;
    }
    return readSkeletonData(file.bytes, path);
}

std::unique_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json, const std::string& source) {
    // A message left from an earlier read would both hide the new one and make the Reader's tests
    // of mError see a failure that never happened.
    mError.clear();
    Json root;
    // The parser throws on malformed text; catching it here turns that into the same null and
    // message as other failures.
    try {
        root = Json::parse(json);
    } catch (const Json::exception& error) {
        mError = source + ": not valid JSON: " + error.what();
        return nullptr;
    }
    Reader reader(source, mScale, mAttachmentLoader, mError);
    std::unique_ptr<SkeletonData> data = reader.Read(root);
    if (data) {
        // Names the data after the file, without folders or the last extension, for either kind of
        // slash: "data/hero.v2.json" becomes "hero.v2". A source with no dot in its last part is
        // kept whole.
        size_t slash = source.find_last_of("/\\");
        std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
        size_t dot = name.find_last_of('.');
        data->setName(dot == std::string::npos ? name : name.substr(0, dot));
    }
    return data;
}

} // namespace ZEL::Platform::Skeleton
