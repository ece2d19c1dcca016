/*
 * Checks which logic types can be created by name. One test files them through a registrar and
 * compares the result with the name list, creating an object for every entry. The others go
 * through LogicSystem::Initialize and look at what the factory singleton then holds, at names it
 * must refuse and at a freshly created LogicComp.
 */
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
#include <vector>

namespace ZEL {
namespace {

class LogicTypesTest : public testing::Test {
protected:
    // The next test has to start with an empty factory, since one of them compares its whole
    // content with the registered names.
    void TearDown() override { DeleteSingletons(); }
};

// Start-up files exactly the list's 91 names, in the list's order, each creating an object of
// that record name under the list's record parent.
TEST_F(LogicTypesTest, StartUpRegistersExactlyTheListInItsOrderWithItsRecordParents) {
    Factory* factory = GetSingleton<Factory>();
    LogicTypeRegistrar registrar(*factory);
    RegisterLogicTypes(registrar);

    auto list = LogicTypeNames();
    ASSERT_EQ(list.size(), 91u);
    std::vector<std::string> expected;
    for (const LogicTypeName& entry : list)
        expected.push_back(entry.mName);
    // The registrar reports the names in the order they were filed, so this comparison covers the
    // order as well as the content.
    ASSERT_EQ(registrar.Names(), expected);
    for (const LogicTypeName& entry : list) {
        SCOPED_TRACE(entry.mName);
        std::unique_ptr<IBase> made(factory->Create(entry.mName));
        ASSERT_NE(made, nullptr);
        TypeRecord* record = made->GetType();
        // The name is read from the object's own record, which catches a creator filed under the
        // name of another type.
        EXPECT_EQ(record->mName, entry.mName);
        ASSERT_NE(record->mParent, nullptr);
        EXPECT_EQ(record->mParent->mName, entry.mParent);
    }
}

TEST_F(LogicTypesTest, InitializeFilesTheStartUpRegistrationOnceAndForAll) {
    Factory* factory = GetSingleton<Factory>();
    LogicSystem* logic = GetSingleton<LogicSystem>();
    EXPECT_TRUE(logic->Initialize());

    // A separate factory supplies the expected names, so the singleton holds only what Initialize
    // put there.
    Factory expected;
    LogicTypeRegistrar registrar(expected);
    RegisterLogicTypes(registrar);
    // Keeps the address of each creator, so that a replaced creator can be told from a kept one
    // after the second Initialize.
    std::map<std::string, ICreator*> filed;
    for (const auto& [name, creator] : factory->mCreators)
        filed[name] = creator.get();
    std::set<std::string> names(registrar.Names().begin(), registrar.Names().end());
    std::set<std::string> filedNames;
    for (const auto& entry : filed)
        filedNames.insert(entry.first);
    EXPECT_EQ(filedNames, names);

    EXPECT_TRUE(logic->Initialize());
    // A name first filed by the second call would get a null pointer from filed[name] and fail
    // here too.
    for (const auto& [name, creator] : factory->mCreators)
        EXPECT_EQ(creator.get(), filed[name]) << name << ": a second registration keeps the first creator";
    EXPECT_EQ(factory->mCreators.size(), filed.size());
}

TEST_F(LogicTypesTest, NamesLeftOutOfStartUpAreNotCreatable) {
    // Start-up registration runs first, so a null result means that the name was left out and not
    // that the factory is empty.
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
    // Starts as an empty object, so a key added by either of the two writers would show in the
    // comparison.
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
