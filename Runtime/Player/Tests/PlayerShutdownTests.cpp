// The player's stop and the script objects that wait for their finalizers: what a finalizer
// holds of the engine (a web request and its thread) must be released by the stop, not left to a
// collection that never comes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Finalizer.h"
#include "Platform/Managed/Managed.h"
#include "Runtime/Player/Tests/PlayerTestHarness.h"
#include "Runtime/Player/Tests/ScriptProbes.h"

using namespace playertest;

namespace playershutdowntests_detail
{
// Records its finalizer; it holds the next one of a chain, which dies while this one's finalizer
// runs.
class FinalizedRecord : public managed::Object
{
    MANAGED_CLASS(FinalizedRecord, managed::Object)
public:
    void Finalize() override { s_Finalized.push_back(m_Name->ToUtf8()); }

    managed::Ref<managed::String> m_Name;
    managed::Ref<FinalizedRecord> m_Next;
    static inline std::vector<std::string> s_Finalized;
};

managed::Ref<FinalizedRecord> Record(const char* name, managed::Ref<FinalizedRecord> next = {})
{
    managed::Ref<FinalizedRecord> record = managed::New<FinalizedRecord>();
    record->m_Name = managed::String::FromUtf8(name);
    record->m_Next = std::move(next);
    return record;
}
}  // namespace playershutdowntests_detail

using namespace playershutdowntests_detail;

MANAGED_REGISTER(playershutdowntests_detail::FinalizedRecord, playertest::kTestScriptAssembly, "", "FinalizedRecord")
{
    MANAGED_FIELD(m_Name);
    MANAGED_FIELD(m_Next);
}

TEST_F(PlayerTest, TheStopRunsTheFinalizersOfWhatDiedSinceTheLastCollectionAndOfWhatThoseLetGo)
{
    CompileDataFolder(R"({"mainData": {"objects": [)" + GlobalManagerObjects() + "]}}");
    ASSERT_TRUE(StartPlayer());
    RunFrames(1);
    FinalizedRecord::s_Finalized.clear();
    {
        managed::Ref<FinalizedRecord> chain = Record("first", Record("second", Record("third")));
    }
    ASSERT_EQ(managed::Finalizers::GetPendingCount(), 1u) << "only the chain's head is unreachable yet";

    ShutDown();
    EXPECT_EQ(FinalizedRecord::s_Finalized, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(managed::Finalizers::GetPendingCount(), 0u);
}
