/*
 * Turns JSON text into skeleton data for the tests, without an atlas.
 */
#include "SkeletonTestKit.h"

#include <gtest/gtest.h>

namespace ZEL::TestKit {

// A read error is recorded with the reader's message but does not stop the test, so the caller
// must check the result for null before using it.
std::unique_ptr<Sk::SkeletonData> ReadSkeleton(const std::string& json, float scale) {
    Sk::SkeletonJson reader(static_cast<Sk::AttachmentLoader*>(nullptr));
    reader.setScale(scale);
    std::unique_ptr<Sk::SkeletonData> data = reader.readSkeletonData(json, "test.json");
    EXPECT_TRUE(data) << reader.getError();
    return data;
}

// The text is pasted in unquoted, so it must be a whole JSON object, braces included.
std::unique_ptr<Sk::SkeletonData> TwoBoneSkeleton(const std::string& animations) {
    return ReadSkeleton(R"({
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "length": 20}],
        "slots": [{"name": "hand", "bone": "arm", "attachment": "open"}],
        "skins": [{"name": "default", "attachments": {"hand": {
            "open": {"width": 2, "height": 2},
            "fist": {"width": 1, "height": 1}}}}],
        "animations": )" + animations + "}");
}

} // namespace ZEL::TestKit
