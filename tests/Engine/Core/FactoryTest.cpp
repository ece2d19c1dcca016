/*
 * Checks how Factory turns names into objects. Register files a creator under a name, and Create
 * looks the name up exactly and returns null when nothing is filed there. Create of a class uses
 * the same table under the class's name and files a creator itself if there is none yet. TearDown
 * deletes the singletons, so that registrations do not leak from one test into the next.
 */
#include "Engine/Core/Factory.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Space.h"
#include "Engine/Core/TransformComp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ZEL {
namespace {

// Makes plain objects that carry the creator's label as their name.
class LabelCreator : public ICreator {
public:
    explicit LabelCreator(std::string label) : mLabel(std::move(label)) {}
    IBase* Create() override {
        auto* made = new IBase();
        made->mName = mLabel;
        return made;
    }
    std::string mLabel;
};

class FactoryTest : public ::testing::Test {
protected:
    void TearDown() override { DeleteSingletons(); }
    Factory* mFactory = GetSingleton<Factory>();
};

TEST_F(FactoryTest, FirstRegistrationOfANameKeepsServing) {
    mFactory->Register("Thing", new LabelCreator("a"));
    mFactory->Register("Thing", new LabelCreator("b"));
    // The caller owns what Create returns, hence the unique_ptr.
    std::unique_ptr<IBase> made(mFactory->Create("Thing"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mName, "a");
}

TEST_F(FactoryTest, NamesAreComparedByteForByte) {
    mFactory->Register<TransformComp>();
    for (const char* name : {"transformcomp", "TransformComp ", "", "ZEL::TransformComp"})
        EXPECT_EQ(mFactory->Create(name), nullptr) << '"' << name << '"';
    std::unique_ptr<IBase> made(mFactory->Create("TransformComp"));
    EXPECT_NE(dynamic_cast<TransformComp*>(made.get()), nullptr);
}

TEST_F(FactoryTest, EmptyNameFindsWhatWasFiledUnderIt) {
    mFactory->Register("", new LabelCreator("empty"));
    std::unique_ptr<IBase> made(mFactory->Create(""));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->mName, "empty");
}

TEST_F(FactoryTest, CreateOfAClassRegistersItOnFirstUseOnly) {
    std::unique_ptr<GameObject> first(mFactory->Create<GameObject>());
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(mFactory->mCreators.count("GameObject"), 1u);
    // Kept to compare addresses: the same creator after the second Create means that the class was
    // not registered again.
    ICreator* filed = mFactory->mCreators["GameObject"].get();
    std::unique_ptr<GameObject> second(mFactory->Create<GameObject>());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(mFactory->mCreators["GameObject"].get(), filed);
}

TEST_F(FactoryTest, CreateOfAClassGoesThroughTheCreatorFiledUnderItsName) {
    // A Space is a GameObject, so a creator filed under the base class's name may supply the
    // derived one.
    mFactory->Register("GameObject", new TCreator<Space>());
    std::unique_ptr<GameObject> made(mFactory->Create<GameObject>());
    EXPECT_NE(dynamic_cast<Space*>(made.get()), nullptr);

    mFactory->Register("TransformComp", new LabelCreator("not a transform"));
    // LabelCreator makes a plain IBase, which is no TransformComp. The answer is null, not a
    // pointer of the wrong type.
    EXPECT_EQ(mFactory->Create<TransformComp>(), nullptr);
}

} // namespace
} // namespace ZEL
