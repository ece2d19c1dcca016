/*
 * Tests the reader that turns skeleton JSON into skeleton data, both where it must refuse the
 * input and where it must accept it. Small builder functions wrap a fragment of JSON in an
 * otherwise complete skeleton, so a case spells out little more than the part it is about. A table
 * of broken inputs is run through the reader, which must return null and leave an error naming the
 * file and the key. The other tests cover errors from the atlas and from a missing file, then
 * names, order, durations, scaling and default values of successful reads.
 */
#include "SkeletonTestKit.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace ZEL::TestKit {
namespace {

// The smallest bone used here: a root needs a name and no parent.
const char* const kBone = R"({"name": "root"})";

// Takes the contents of the two arrays without their brackets. As rest follows the slots array
// directly, it must be empty or begin with a comma. Skeleton(kBone, "") gives {"bones": [{"name":
// "root"}], "slots": []}.
std::string Skeleton(const std::string& bones, const std::string& slots, const std::string& rest = "") {
    return "{\"bones\": [" + bones + "], \"slots\": [" + slots + "]" + rest + "}";
}

// Places the fragment as attachment "a" of slot "s" in the first skin, which is why the errors of
// these cases begin with "skins[0].attachments.s.a". The slot itself names no attachment, so a
// fault in the fragment is not mixed up with a failed lookup from the slot.
std::string WithAttachment(const std::string& attachment) {
    return Skeleton(kBone, R"({"name": "s", "bone": "root"})",
                    R"(, "skins": [{"name": "default", "attachments": {"s": {"a": )" + attachment + "}}}]");
}

// Places the fragment as the animation "walk", after an empty "idle", so errors begin with
// "animations.walk". Slot "s" and its attachment "a" are complete, which gives timelines a real
// bone, slot and attachment to refer to.
std::string WithAnimation(const std::string& animation) {
    return Skeleton(kBone, R"({"name": "s", "bone": "root", "attachment": "a"})",
                    R"(, "skins": [{"name": "default", "attachments": {"s": {"a": {"width": 1, "height": 1}}}}],
                       "animations": {"idle": {}, "walk": )" +
                        animation + "}");
}

struct BrokenCase {
    // A std::string, since many cases are put together by the builders above when the table is
    // initialised.
    std::string json;
    const char* says; // what follows "test.json: "
};

// The cases run from bones through slots, skins, attachments and animations to the top level and
// the number range. In the expected keys, list positions stand in brackets and object keys are
// joined by dots. For example, a mesh of three vertices allows the indices 0 to 2, so the triangle
// [0, 1, 3] fails at "triangles[2]"; keys at times 1 and 0.5 fail at the second, "rotate[1].time".
// A float ends near 3.4e38, so 1e300 and -1e39 are refused although both are valid JSON numbers.
const BrokenCase kBroken[] = {
    {R"({"slots": []})", "\"bones\": missing key"},
    {R"({"bones": {}, "slots": []})", "\"bones\": expected an array, found an object"},
    {R"({"bones": [], "slots": []})", "\"bones\": expected at least one bone"},
    {Skeleton(R"({"x": 1})", ""), "\"bones[0].name\": missing key"},
    {Skeleton(R"({"name": 7})", ""), "\"bones[0].name\": expected a string, found a number"},
    {Skeleton(R"({"name": "root", "x": "1"})", ""), "\"bones[0].x\": expected a number, found a string"},
    {Skeleton(R"({"name": "root", "parent": "sky"})", ""), "\"bones[0].parent\": the first bone is the root"},
    {Skeleton(R"({"name": "root"}, {"name": "arm"})", ""), "\"bones[1].parent\": missing key"},
    {Skeleton(R"({"name": "root"}, {"name": "arm", "parent": "hand"}, {"name": "hand", "parent": "root"})", ""),
     "\"bones[1].parent\": no bone named \"hand\" is listed before this one"},
    {Skeleton(R"({"name": "root"}, {"name": "root", "parent": "root"})", ""),
     "\"bones[1].name\": a second bone named \"root\""},
    {R"({"bones": [{"name": "root"}]})", "\"slots\": missing key"},
    {Skeleton(kBone, R"({"name": "s"})"), "\"slots[0].bone\": missing key"},
    {Skeleton(kBone, R"({"name": "s", "bone": "leg"})"), "\"slots[0].bone\": no bone named \"leg\""},
    {Skeleton(kBone, R"({"name": "s", "bone": "root", "color": "red"})"), "\"slots[0].color\": expected a colour"},
    {Skeleton(kBone, R"({"name": "s", "bone": "root", "attachment": 3})"),
     "\"slots[0].attachment\": expected a string or null, found a number"},
    {Skeleton(kBone, R"({"name": "s", "bone": "root", "attachment": "hat"})"),
     "\"slots[0].attachment\": no skin holds \"hat\" for slot \"s\""},
    {Skeleton(kBone, "", R"(, "skins": {})"), "\"skins\": expected an array, found an object"},
    {Skeleton(kBone, "", R"(, "skins": [{"attachments": {}}])"), "\"skins[0].name\": missing key"},
    {Skeleton(kBone, "", R"(, "skins": [{"name": "default", "attachments": {"ghost": {}}}])"),
     "\"skins[0].attachments.ghost\": no slot of that name"},
    {WithAttachment(R"({"height": 1})"), "\"skins[0].attachments.s.a.width\": missing key"},
    {WithAttachment(R"({"width": true, "height": 1})"),
     "\"skins[0].attachments.s.a.width\": expected a number, found a boolean"},
    {WithAttachment(R"({"width": 0, "height": 1})"), "\"skins[0].attachments.s.a.width\": expected a positive size"},
    {WithAttachment(R"({"type": "sprite"})"), "\"skins[0].attachments.s.a.type\": expected \"region\", \"mesh\""},
    {WithAttachment(R"({"type": "mesh", "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2]})"),
     "\"skins[0].attachments.s.a.vertices\": missing key (or \"weights\")"},
    {WithAttachment(R"({"type": "mesh", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0], "triangles": [0, 1, 2]})"),
     "\"skins[0].attachments.s.a.uvs\": expected u, v for each of the 3 vertices"},
    {WithAttachment(R"({"type": "mesh", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1],
                        "triangles": [0, 1, 3]})"),
     "\"skins[0].attachments.s.a.triangles[2]\": expected a vertex index from 0 to 2"},
    {WithAttachment(R"({"type": "mesh", "weights": [[["root", 0, 0]]], "uvs": [0, 0], "triangles": [0, 0, 0]})"),
     "\"skins[0].attachments.s.a.weights[0][0]\": expected an influence [bone name, x, y, weight]"},
    {WithAttachment(R"({"type": "mesh", "weights": [[["tail", 0, 0, 1]]], "uvs": [0, 0], "triangles": [0, 0, 0]})"),
     "\"skins[0].attachments.s.a.weights[0][0]\": no bone named \"tail\""},
    {WithAttachment(R"({"type": "clipping", "vertices": [0, 0, 1, 0, 0, 1]})"),
     "\"skins[0].attachments.s.a.end\": missing key"},
    {WithAttachment(R"({"type": "clipping", "end": "t", "vertices": [0, 0, 1, 0, 0, 1]})"),
     "\"skins[0].attachments.s.a.end\": no slot named \"t\""},
    {WithAttachment(R"({"type": "clipping", "end": "s", "vertices": [0, 0, 1, 0]})"),
     "\"skins[0].attachments.s.a\": expected at least 3 vertices"},
    {WithAnimation(R"([])"), "\"animations.walk\": expected an object, found an array"},
    {WithAnimation(R"({"bones": {"leg": {}}})"), "\"animations.walk.bones.leg\": no bone of that name"},
    {WithAnimation(R"({"bones": {"root": {"rotation": []}}})"),
     "\"animations.walk.bones.root.rotation\": expected a timeline \"rotate\", \"translate\" or \"scale\""},
    {WithAnimation(R"({"bones": {"root": {"rotate": {}}}})"),
     "\"animations.walk.bones.root.rotate\": expected an array of keys, found an object"},
    {WithAnimation(R"({"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}})"),
     "\"animations.walk.bones.root.rotate[1].time\": keys must not go back in time"},
    {WithAnimation(R"({"bones": {"root": {"rotate": [{"value": "90"}]}}})"),
     "\"animations.walk.bones.root.rotate[0].value\": expected a number, found a string"},
    {WithAnimation(R"({"bones": {"root": {"scale": [{"curve": "bezier"}]}}})"),
     "\"animations.walk.bones.root.scale[0].curve\": expected \"linear\" or \"stepped\""},
    {WithAnimation(R"({"slots": {"s": {"color": [{"time": 0}]}}})"),
     "\"animations.walk.slots.s.color[0].color\": missing key"},
    {WithAnimation(R"({"slots": {"s": {"attachment": [{"time": 0, "name": "b"}]}}})"),
     "\"animations.walk.slots.s.attachment[0].name\": no skin holds \"b\" for this slot"},
    {WithAnimation(R"({"slots": {"s": {"attachment": [{"time": 0}]}}})"),
     "\"animations.walk.slots.s.attachment[0].name\": missing key"},
    {WithAnimation(R"({"slots": {"s": {"deform": []}}})"),
     "\"animations.walk.slots.s.deform\": expected a timeline \"color\" or \"attachment\""},
    {R"([1, 2])", "\"(top level)\": expected an object, found an array"},
    {R"({"bones": [{"name": "root"}], "slots": [})", "not valid JSON: "},
    // Past the largest float there is no float to become.
    {R"({"bones": [{"name": "root", "length": 1e300}], "slots": []})", "\"bones[0].length\": a number past what a float holds"},
    {R"({"bones": [{"name": "root", "x": -1e39}], "slots": []})", "\"bones[0].x\": a number past what a float holds"},
};

TEST(SkeletonJson, BrokenSkeletonFailsWithTheFileAndKey) {
    for (const BrokenCase& c : kBroken) {
        // The cast picks the constructor taking an attachment loader, as a plain nullptr would fit
        // the atlas one equally well. A new reader for every case keeps an earlier error from
        // satisfying a later check.
        Sk::SkeletonJson reader(static_cast<Sk::AttachmentLoader*>(nullptr));
        EXPECT_EQ(reader.readSkeletonData(c.json, "test.json"), nullptr) << c.json;
        // rfind with position 0 can match only at the very start and then returns 0, so this is a
        // prefix test. The message may go on after the expected text, as it does after "not valid
        // JSON: ", where the details are left open.
        EXPECT_EQ(reader.getError().rfind(std::string("test.json: ") + c.says, 0), 0u)
            << "got: " << reader.getError() << "\nwanted: " << c.says;
    }
}

TEST(SkeletonJson, RegionMissingFromTheAtlasFailsTheRead) {
    TempDir dir;
    // The atlas describes an 8 x 8 page holding a single region, "head". The image a.png is never
    // written, so no texture loader is passed.
    Sk::Atlas atlas(dir.Write("a.atlas", "a.png\nsize: 8, 8\nhead\nxy: 0, 0\nsize: 4, 4\n").string(), nullptr);
    Sk::SkeletonJson reader(&atlas);
    // "path" names the region to look up in place of the attachment's own name, so the error must
    // speak of "hat" and not of "a".
    EXPECT_EQ(reader.readSkeletonData(WithAttachment(R"({"path": "hat", "width": 1, "height": 1})"), "test.json"),
              nullptr);
    EXPECT_EQ(reader.getError(), "test.json: \"skins[0].attachments.s.a\": region \"hat\" is not in the atlas");
}

TEST(SkeletonJson, MissingFileNamesThePath) {
    Sk::SkeletonJson reader(static_cast<Sk::AttachmentLoader*>(nullptr));
    EXPECT_EQ(reader.readSkeletonDataFile("no/such.json"), nullptr);
    // With no JSON to point into, the message carries just the path as it was given, followed by
    // the reason.
    EXPECT_EQ(reader.getError(), "no/such.json: cannot open the skeleton file");
}

TEST(SkeletonJson, FileReadSucceedsAndClearsTheLastError) {
    TempDir dir;
    std::string path = dir.Write("hero.json", Skeleton(kBone, "")).string();
    Sk::SkeletonJson reader(static_cast<Sk::AttachmentLoader*>(nullptr));
    // Fails on purpose to leave an error behind. Without it, the empty error after the second read
    // would not show that a successful read clears the old one.
    EXPECT_EQ(reader.readSkeletonData("{", "x.json"), nullptr);
    auto data = reader.readSkeletonDataFile(path);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(reader.getError(), "");
    // The skeleton takes its name from the file, without folder and extension.
    EXPECT_EQ(data->getName(), "hero");
}

TEST(SkeletonJson, AnimationsKeepTheFileOrder) {
    // The names are not in alphabetical order, so a reader that kept them in a sorted map would
    // return "alpha" first and fail. The order matters to callers that start the first animation
    // by its index.
    auto data = ReadSkeleton(Skeleton(kBone, "", R"(, "animations": {"zeta": {}, "alpha": {}, "mid": {}})"));
    ASSERT_NE(data, nullptr);
    std::vector<std::string> names;
    for (Sk::Animation* animation : data->getAnimations())
        names.push_back(animation->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

TEST(SkeletonJson, DurationIsTheLatestKeyOfAnyTimeline) {
    // The latest key belongs to the slot's attachment timeline at 2.5, after the bone's last key
    // at 1.25, so looking at bone timelines alone would give too short a duration. A null name is
    // a valid key that shows no attachment.
    auto data = ReadSkeleton(WithAnimation(R"({"bones": {"root": {"rotate": [{"time": 0.5}, {"time": 1.25}]}},
        "slots": {"s": {"attachment": [{"time": 2.5, "name": null}]}}})"));
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->findAnimation("walk")->getDuration(), 2.5f);
    // An animation without timelines is accepted and lasts 0 seconds.
    EXPECT_FLOAT_EQ(data->findAnimation("idle")->getDuration(), 0.0f);
}

TEST(SkeletonJson, ScaleMultipliesLengthsAndPositionsOnly) {
    // Everything is read at a scale of 0.01, with values chosen so that a wrongly scaled or
    // unscaled field stands out. Skin "default" holds a region "r", a plain mesh "m" and a
    // weighted mesh "w", all for slot 0.
    auto data = ReadSkeleton(R"({
        "bones": [{"name": "root", "x": 100, "y": -50, "length": 30, "rotation": 45, "scaleX": 2}],
        "slots": [{"name": "s", "bone": "root"}],
        "skins": [{"name": "default", "attachments": {"s": {
            "r": {"x": 10, "y": 20, "width": 40, "height": 60, "rotation": 30, "scaleY": 3},
            "m": {"type": "mesh", "vertices": [100, 0, 0, 100, 0, 0], "uvs": [1, 1, 0, 0, 0, 1], "triangles": [0, 1, 2]},
            "w": {"type": "mesh", "weights": [[["root", 100, 200, 1]], [["root", 0, 0, 1]], [["root", 0, 0, 1]]],
                  "uvs": [0, 0, 0, 0, 0, 0], "triangles": [0, 1, 2]}}}}],
        "animations": {"a": {"bones": {"root": {"translate": [{"x": 100, "y": 200}], "scale": [{"x": 2, "y": 3}]}}}}
    })",
                             0.01f);
    ASSERT_NE(data, nullptr);
    Sk::BoneData& root = *data->getBones()[0];
    // Positions and lengths are multiplied: 100 becomes 1, -50 becomes -0.5 and 30 becomes 0.3.
    // The rotation in degrees and the scale factor must come through unchanged.
    EXPECT_FLOAT_EQ(root.mX, 1.0f);
    EXPECT_FLOAT_EQ(root.mY, -0.5f);
    EXPECT_FLOAT_EQ(root.mLength, 0.3f);
    EXPECT_FLOAT_EQ(root.mRotation, 45.0f);
    EXPECT_FLOAT_EQ(root.mScaleX, 2.0f);

    Sk::Skin& skin = *data->getDefaultSkin();
    // The cast relies on the JSON above: an attachment without a "type" is read as a region.
    // Attachments are looked up by slot index and name.
    auto& region = static_cast<Sk::RegionAttachment&>(*skin.getAttachment(0, "r"));
    EXPECT_FLOAT_EQ(region.getX(), 0.1f);
    EXPECT_FLOAT_EQ(region.getY(), 0.2f);
    EXPECT_FLOAT_EQ(region.getWidth(), 0.4f);
    EXPECT_FLOAT_EQ(region.getHeight(), 0.6f);
    EXPECT_FLOAT_EQ(region.getRotation(), 30.0f);
    EXPECT_FLOAT_EQ(region.getScaleY(), 3.0f);

    auto& mesh = static_cast<Sk::MeshAttachment&>(*skin.getAttachment(0, "m"));
    EXPECT_FLOAT_EQ(mesh.getVertices()[0], 1.0f);
    // Vertices are stored as x, y pairs, so index 3 is the y of the second vertex, 100 in the
    // file.
    EXPECT_FLOAT_EQ(mesh.getVertices()[3], 1.0f);
    // Texture coordinates are fractions of the region and not lengths, so 1 stays 1.
    EXPECT_FLOAT_EQ(mesh.getRegionUVs()[0], 1.0f);
    auto& weighted = static_cast<Sk::MeshAttachment&>(*skin.getAttachment(0, "w"));
    // The first index is the vertex, the second its influence. The x and y of an influence are
    // positions and are scaled, from 100 and 200 to 1 and 2, but its weight is not, since scaling
    // it would weaken the bone's pull.
    EXPECT_FLOAT_EQ(weighted.getWeights()[0][0].mX, 1.0f);
    EXPECT_FLOAT_EQ(weighted.getWeights()[0][0].mY, 2.0f);
    EXPECT_FLOAT_EQ(weighted.getWeights()[0][0].mWeight, 1.0f);

    // The timelines are taken by position, in the order of the file: translate, then scale. The
    // size check keeps the two accesses in range.
    const auto& timelines = data->findAnimation("a")->getTimelines();
    ASSERT_EQ(timelines.size(), 2u);
    auto& translate = static_cast<Sk::CurveTimeline&>(*timelines[0]);
    EXPECT_FLOAT_EQ(translate.getKeys()[0].mValues[0], 1.0f);
    EXPECT_FLOAT_EQ(translate.getKeys()[0].mValues[1], 2.0f);
    auto& scale = static_cast<Sk::CurveTimeline&>(*timelines[1]);
    // A translate key holds distances and is scaled, while a scale key holds factors, so its 2
    // must not become 0.02.
    EXPECT_FLOAT_EQ(scale.getKeys()[0].mValues[0], 2.0f);
}

TEST(SkeletonJson, DefaultsFillWhatTheFileLeavesOut) {
    // The second slot sets its attachment to null explicitly, and its colour has six digits,
    // without alpha.
    auto data = ReadSkeleton(R"({
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
        "slots": [{"name": "s", "bone": "arm", "attachment": "a"}, {"name": "t", "bone": "root", "attachment": null,
                   "color": "80ff00"}],
        "skins": [{"name": "default", "attachments": {"s": {"a": {"width": 2, "height": 4}}}}]})");
    ASSERT_NE(data, nullptr);
    Sk::BoneData& arm = *data->getBones()[1];
    // Parents are stored as pointers into the same skeleton's bones, so the address itself is
    // compared.
    EXPECT_EQ(arm.mParent, data->getBones()[0]);
    EXPECT_EQ(arm.mX, 0.0f);
    EXPECT_EQ(arm.mScaleY, 1.0f);
    EXPECT_EQ(data->getSlots()[0]->mColor, Sk::Color(1, 1, 1, 1));
    // A null attachment ends up as an empty name, not as an error.
    EXPECT_EQ(data->getSlots()[1]->mAttachmentName, "");
    // Hex 80 is 128, so red is 128 / 255, about 0.502; the alpha that was left out becomes 1.
    EXPECT_NEAR(data->getSlots()[1]->mColor.r, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(data->getSlots()[1]->mColor.a, 1.0f);
    auto& region = static_cast<Sk::RegionAttachment&>(*data->getDefaultSkin()->getAttachment(0, "a"));
    // Without a "path", the attachment's own name serves as the region to look for.
    EXPECT_EQ(region.getPath(), "a");
    EXPECT_EQ(region.getScaleX(), 1.0f);
    // The "animations" key may be missing altogether, which gives an empty list, so callers cannot
    // count on a first animation.
    EXPECT_TRUE(data->getAnimations().empty());
}

} // namespace
} // namespace ZEL::TestKit
