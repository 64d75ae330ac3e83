/*
 * Checks the flat command lists that are built from a managed class and drive reading, writing and
 * remapping of its fields. Most tests run one builder directly and compare the field names in list
 * order, which shows what was kept, what was dropped and how nested classes are laid out. The last
 * test asks for the lists through a script cache instead, where threads must end up sharing one
 * list per transfer kind.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldWalk.h"
#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"

using namespace sftest;

namespace
{
// Turns a command list into names, so that a test can state the expected fields and their order in
// one line.
class ScriptFieldCommandsTest : public ScriptFieldClassesTest
{
protected:
    // The names of the commands' fields in list order; callbacks as "<before>" / "<after>".
    static std::vector<std::string> CommandNames(managed::Class* klass, void (*build)(const FieldWalkState&, ScriptFieldCommandList&, bool))
    {
        ScriptFieldCommandList list;
        // The walk starts at depth 0 with the class itself, and nested classes count up from
        // there.
        FieldWalkState state{klass, klass, &GetMonoManager().GetCommonClasses(), 0, nullptr};
        build(state, list, false);
        std::vector<std::string> names;
        for (const ScriptFieldCommand& command : list)
        {
            // A callback command stands for a call and not for a field, so it is told apart before
            // the record's name is used.
            if (command.callback != nullptr)
                names.push_back(command.callbackPhase == kCallbackBeforeSerialize ? "<before>" : "<after>");
            else
                names.push_back(command.record.name);
        }
        return names;
    }
};

TEST_F(ScriptFieldCommandsTest, FieldRulesChooseTheSerializedFields)
{
    // Must exist before the list is built, because the enum message is logged during the walk.
    LogMessageCapture log;
    std::vector<std::string> names = CommandNames(FieldRules::StaticClass(), &BuildWriteCommands);
    // Statics, read-only, not-serialized, dotted names, the six list-only numbers and arrays of
    // them, delegates, unsupported enums and non-serializable classes are out. A field of the
    // class's own type stays when the class is an engine object (m_Self), else it is dropped.
    EXPECT_EQ(names, (std::vector<std::string>{"m_Public", "m_Private", "m_LongList", "m_Self", "m_SelfHolder", "m_Value"}));
    EXPECT_EQ(log.CountContaining("Unsupported enum type 'LongEnum' used for field 'm_LongEnum' in class 'FieldRules'"), 1u);

    EXPECT_EQ(CommandNames(PrivateVariables::StaticClass(), &BuildWriteCommands), std::vector<std::string>{"m_Private"});
}

TEST_F(ScriptFieldCommandsTest, BaseClassFieldsComeFirstAndEngineBasesAreNotWalked)
{
    // The base class's field comes before the derived one, and no field of an engine base class
    // appears.
    EXPECT_EQ(CommandNames(DerivedScript::StaticClass(), &BuildReadCommands),
              (std::vector<std::string>{"m_BaseValue", "m_DerivedValue"}));
}

TEST_F(ScriptFieldCommandsTest, NestedClassesAreFlattenedBehindTheirCommand)
{
    ScriptFieldCommandList list;
    FieldWalkState state{AllKinds::StaticClass(), AllKinds::StaticClass(), &GetMonoManager().GetCommonClasses(), 0, nullptr};
    BuildReadCommands(state, list, false);
    // Guards the indexing from the end below, which goes back as far as seven entries.
    ASSERT_GE(list.GetCount(), 7u);
    // The last four entries are m_Nested and its three fields, so the command is at count - 4 and
    // m_Texture, its last field, at count - 1.
    const ScriptFieldCommand& nested = list[list.GetCount() - 4];
    EXPECT_STREQ(nested.record.name, "m_Nested");
    EXPECT_EQ(nested.nestedCount, 3);
    EXPECT_STREQ(list[list.GetCount() - 1].record.name, "m_Texture");
    // Two fields follow m_Point, at count - 6 and count - 5, and m_Nested comes right after them.
    // A reader skips a nested class by stepping over nestedCount entries.
    const ScriptFieldCommand& point = list[list.GetCount() - 7];
    EXPECT_STREQ(point.record.name, "m_Point");
    EXPECT_EQ(point.nestedCount, 2);
}

TEST_F(ScriptFieldCommandsTest, CallbackCommandsFrameTheFieldsOfImplementingClasses)
{
    EXPECT_EQ(CommandNames(CallbackScript::StaticClass(), &BuildWriteCommands),
              (std::vector<std::string>{"<before>", "m_Value", "<after>"}));
}

TEST_F(ScriptFieldCommandsTest, RemapListsKeepOnlyWhatCanReachReferences)
{
    // Numbers and strings hold no references, so the list is empty and a remap has nothing to do.
    EXPECT_TRUE(CommandNames(VersionOne::StaticClass(), &BuildRemapCommands).empty());
    // The first m_Texture is the class's own. The second belongs to m_Nested, which stays in the
    // list only because it contains a reference; m_Point has none and is dropped.
    EXPECT_EQ(CommandNames(AllKinds::StaticClass(), &BuildRemapCommands),
              (std::vector<std::string>{"m_Texture", "m_Nested", "m_Texture"}));
    EXPECT_EQ(CommandNames(AllArrays::StaticClass(), &BuildRemapCommands),
              (std::vector<std::string>{"m_Textures", "m_TextureList", "m_NestedList", "m_Texture"}));
}

TEST_F(ScriptFieldCommandsTest, DepthLimitCutsCyclesAndIsLoggedOncePerList)
{
    LogMessageCapture log;
    std::vector<std::string> names = CommandNames(Cycle::StaticClass(), &BuildWriteCommands);
    // Cycle.m_Start is at depth 0; Ping and Pong alternate down to depth 7, where the class
    // field is the last one kept; value fields go on at depth 8.
    int pings = 0;
    int depths = 0;
    for (const std::string& name : names)
    {
        pings += name == "m_Ping" || name == "m_Pong" || name == "m_Start" ? 1 : 0;
        depths += name == "m_Depth" ? 1 : 0;
    }
    // m_Start at depth 0 and seven alternating fields at depths 1 to 7 make 8.
    EXPECT_EQ(pings, 8);
    // The value field appears once at each of the depths 1 to 8, one level deeper than the last
    // class field.
    EXPECT_EQ(depths, 8);
    EXPECT_EQ(log.CountContaining("Serialization depth limit exceeded at 'Game::"), 1u);
}

TEST_F(ScriptFieldCommandsTest, TablesArePublishedOnceAndShared)
{
    MonoScriptCache cache(AllKinds::StaticClass());
    // A spin barrier: no thread goes on until all four have started, so their first requests
    // overlap as closely as possible.
    std::atomic<int> ready{0};
    const ScriptFieldCommandList* seen[4] = {};
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            ++ready;
            while (ready.load() < 4)
            {
            }
            // Each thread writes only its own element, and the array is read after the joins, so
            // it needs no lock.
            seen[i] = GetScriptFieldCommands(&cache, kTransferKindWrite);
        });
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_NE(seen[0], nullptr);
    for (const ScriptFieldCommandList* list : seen)
        EXPECT_EQ(list, seen[0]);
    // Reading and writing have separate lists, even for the same cache.
    EXPECT_NE(GetScriptFieldCommands(&cache, kTransferKindRead), seen[0]);
    // An unknown transfer kind and a missing cache both give null instead of a list.
    EXPECT_EQ(GetScriptFieldCommands(&cache, 0x55), nullptr);
    EXPECT_EQ(GetScriptFieldCommands(nullptr, kTransferKindWrite), nullptr);
}
}  // namespace
