/*
 * Fixes how class names are cut from run-time names, how type records are linked as parent and
 * child, and how long singletons live. Records are found by their cut name in one table that the
 * tests share, so a test that relinks a record uses names of its own. GetType and GetSingleton
 * both bring the records of a class and its parent into being. A test that creates singletons
 * deletes them at its end.
 */
#include "Engine/Core/Base.h"
#include "Engine/Core/Singleton.h"

#include <gtest/gtest.h>

namespace ZEL {
// Classes shaped like the engine's, to pin the cutting rule on real demangled names.
class TransformCompLike {};
namespace Player {
class State_Jump {};
}
template <class T>
class TResource {};
class Model {};
class Sound {};

namespace {

// sLive goes up in the constructor and down in the destructor, so a second instance or one left
// undeleted shows in the count.
struct Counter : IBase {
    ZEL_TYPE(Counter, IBase)
    static inline int sLive = 0;
    Counter() { ++sLive; }
    ~Counter() override { --sLive; }
};

struct GameObjectLike : IBase {
    ZEL_TYPE(GameObjectLike, IBase)
};

struct SpaceLike : GameObjectLike {
    ZEL_TYPE(SpaceLike, GameObjectLike)
};

// Has no ZEL_TYPE of its own. Its record comes into being only because ConcreteComp names it as
// parent.
struct CompBase : IBase {};
struct ConcreteComp : CompBase {
    ZEL_TYPE(ConcreteComp, CompBase)
};

} // namespace

struct TypeNameCase {
    std::string readable;
    std::string expected;
};

TEST(TypeName, CutsAfterLastBlankThenAfterLastColon) {
    // "class ZEL::TResource<class ZEL::Model>" is cut after its last blank to "ZEL::Model>" and
    // after the last colon to "Model>". The closing bracket therefore belongs to the name of a
    // template class. "Space" has neither mark and stays whole.
    const TypeNameCase cases[] = {
        {"class ZEL::TransformComp", "TransformComp"},
        {"class ZEL::Player::State_Jump", "State_Jump"},
        {"class ZEL::TResource<class ZEL::Model>", "Model>"},
        {"ZEL::TResource<ZEL::Sound>", "Sound>"},
        {"Space", "Space"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CutTypeName(c.readable), c.expected) << c.readable;
}

TEST(TypeName, ComesFromTheRealRunTimeName) {
    EXPECT_EQ(TypeName<TransformCompLike>(), "TransformCompLike");
    EXPECT_EQ(TypeName<Player::State_Jump>(), "State_Jump");
    EXPECT_EQ(TypeName<TResource<Model>>(), "Model>");
    EXPECT_EQ(TypeName<TResource<Sound>>(), "Sound>");
    EXPECT_EQ(TypeName<IBase>(), "IBase");
}

TEST(TypeRecord, GetTypeLinksParentAndChild) {
    SpaceLike space;
    TypeRecord* record = space.GetType();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mName, "SpaceLike");
    ASSERT_NE(record->mParent, nullptr);
    EXPECT_EQ(record->mParent->mName, "GameObjectLike");
    // Compares addresses: the parent's entry must be this very record, not another one of the same
    // name.
    EXPECT_EQ(record->mParent->mChildren.at("SpaceLike"), record);
    EXPECT_EQ(IBase().GetType()->mName, "IBase");
    EXPECT_EQ(IBase().GetType()->mParent, nullptr);
}

TEST(TypeRecord, BaseWithoutGetTypeGetsARecordWithoutParent) {
    ConcreteComp comp;
    TypeRecord* record = comp.GetType();
    ASSERT_NE(record->mParent, nullptr);
    EXPECT_EQ(record->mParent->mName, "CompBase");
    // CompBase derives from IBase in C++, but its record was made from the name alone and knows
    // nothing of that.
    EXPECT_EQ(record->mParent->mParent, nullptr);
}

TEST(TypeRecord, AnotherParentMovesTheLinkAndKeepsTheOldChildEntry) {
    TypeRecord* first = GetTypeRecord("Moved", "OldParent");
    // The name decides the record, so this call returns the first one and links it to NewParent.
    // OldParent still lists it, which means an entry in mChildren does not prove that mParent
    // points back.
    TypeRecord* again = GetTypeRecord("Moved", "NewParent");
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->mParent->mName, "NewParent");
    EXPECT_EQ(AllTypeRecords().at("OldParent").mChildren.count("Moved"), 1u);
    // A null parent only looks the record up and leaves its link alone.
    EXPECT_EQ(GetTypeRecord("Moved", nullptr)->mParent->mName, "NewParent");
}

TEST(Singletons, OneObjectPerClassUntilDeleted) {
    Counter* a = GetSingleton<Counter>();
    Counter* b = GetSingleton<Counter>();
    EXPECT_EQ(a, b);
    EXPECT_EQ(Counter::sLive, 1);
    // Asked without a parent name, so the link to IBase must have been made when the singleton was
    // created.
    EXPECT_EQ(GetTypeRecord("Counter", nullptr)->mParent->mName, "IBase");
    DeleteSingletons();
    EXPECT_EQ(Counter::sLive, 0);
    EXPECT_TRUE(SingletonRegistry().empty());
    // A fresh object is made on demand; a and b have been dangling since the deletion above.
    EXPECT_NE(GetSingleton<Counter>(), nullptr);
    DeleteSingletons();
}

TEST(IBaseDefaults, NameIdAndEnabledFlag) {
    IBase object;
    EXPECT_STREQ(object.GetName(), "");
    EXPECT_EQ(object.mUid, 4294967295u);
    EXPECT_TRUE(object.mEnabled);
    EXPECT_FALSE(object.SetEnabled(false));
    EXPECT_FALSE(object.mEnabled);
}

} // namespace ZEL
