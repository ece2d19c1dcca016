#include "Engine/Core/Factory.h"
#include "Engine/Core/Singleton.h"
#include "Engine/Logic/LogicComp.h"
#include "Engine/Logic/LogicSystem.h"
#include "Engine/Logic/LogicTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace ZEL {
namespace {

class LogicTypesTest : public testing::Test {
protected:
    void TearDown() override { DeleteSingletons(); }
};

// Until the last game class is registered the start-up list is only partly filed; what is filed
// must keep the list's order and carry the list's record parents.
TEST_F(LogicTypesTest, RegisteredNamesFollowTheStartUpListWithItsRecordParents) {
    Factory* factory = GetSingleton<Factory>();
    LogicTypeRegistrar registrar(*factory);
    RegisterLogicTypes(registrar);
    ASSERT_FALSE(registrar.Names().empty());

    auto list = LogicTypeNames();
    size_t next = 0;
    for (const std::string& name : registrar.Names()) {
        SCOPED_TRACE(name);
        while (next < list.size() && name != list[next].mName)
            ++next;
        ASSERT_LT(next, list.size()) << "not in the start-up list, or out of its order";
        std::unique_ptr<IBase> made(factory->Create(name.c_str()));
        ASSERT_NE(made, nullptr);
        TypeRecord* record = made->GetType();
        EXPECT_EQ(record->mName, name);
        ASSERT_NE(record->mParent, nullptr);
        EXPECT_EQ(record->mParent->mName, list[next].mParent);
        ++next;
    }
}

TEST_F(LogicTypesTest, InitializeFilesTheStartUpRegistrationOnceAndForAll) {
    Factory* factory = GetSingleton<Factory>();
    LogicSystem* logic = GetSingleton<LogicSystem>();
    EXPECT_TRUE(logic->Initialize());

    Factory expected;
    LogicTypeRegistrar registrar(expected);
    RegisterLogicTypes(registrar);
    std::map<std::string, ICreator*> filed;
    for (const auto& [name, creator] : factory->mCreators)
        filed[name] = creator.get();
    std::set<std::string> names(registrar.Names().begin(), registrar.Names().end());
    std::set<std::string> filedNames;
    for (const auto& entry : filed)
        filedNames.insert(entry.first);
    EXPECT_EQ(filedNames, names);

    EXPECT_TRUE(logic->Initialize());
    for (const auto& [name, creator] : factory->mCreators)
        EXPECT_EQ(creator.get(), filed[name]) << name << ": a second registration keeps the first creator";
    EXPECT_EQ(factory->mCreators.size(), filed.size());
}

TEST_F(LogicTypesTest, NamesLeftOutOfStartUpAreNotCreatable) {
    GetSingleton<LogicSystem>()->Initialize();
    Factory* factory = GetSingleton<Factory>();
    for (const char* name : {"whiteRabbitComp", "seaWitchComp", "ThrowAbleController", "characterComp", "dasherComp",
                             "State", "State_Init", "State_Open"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<IBase> made(factory->Create(name));
        EXPECT_EQ(made, nullptr);
    }
}

TEST_F(LogicTypesTest, PlainLogicCompHasNoKeysAndNoBrain) {
    GetSingleton<LogicSystem>()->Initialize();
    std::unique_ptr<IBase> made(GetSingleton<Factory>()->Create("LogicComp"));
    auto* comp = dynamic_cast<LogicComp*>(made.get());
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(comp->GetType()->mParent->mName, "IComp");
    json written = json::object();
    comp->ToJson(written);
    comp->WriteJson(written);
    EXPECT_EQ(written, json::object());
    EXPECT_TRUE(comp->mBrain.empty());
    EXPECT_EQ(comp->mOwner, nullptr);
    EXPECT_TRUE(comp->mEnabled);
}

} // namespace
} // namespace ZEL
