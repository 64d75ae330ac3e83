// The shared reward in the player: the shell's answer to a request, parked in the progress store only
// when it is the answer to a request and one the shell gives; the pop-up showing the parked reward's
// kind and amount, and claiming it, which takes the reward out before granting it.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "Classes/NativeMessageQueue.h"
#include "Classes/ShellServicesLinux.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/SharedRewardPopup.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/MenuTestSupport.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

namespace sharedrewardplayertests
{
// Receives the shell's answers by name, as the menu does, and holds the pop-up's prefab.
class RewardReceiver : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RewardReceiver, ZelvoEngine::MonoBehaviour)
public:
    // Filled from the scene description, where it refers to the prefab by ID; ShowPopup makes its
    // copies from it.
    managed::Ref<ZelvoEngine::GameObject> popupPrefab;
    void OnRewardMessage(managed::Ref<managed::String> text) { Game::SharedRewardPopup::OnRewardMessage(text); }
};
}  // namespace sharedrewardplayertests

// The registration makes the members reachable by name: the field for the scene description, the
// method for the messages sent to the Menu object.
MANAGED_REGISTER(sharedrewardplayertests::RewardReceiver, Game::kGameImage, "", "RewardReceiver")
{
    MANAGED_FIELD(popupPrefab);
    MANAGED_METHOD(OnRewardMessage);
}

namespace sharedrewardplayertests
{
using Game::ProgressStore;
using Game::SharedRewardPopup;
using managed::Ref;
using managed::String;

Ref<String> S(const char* text) { return String::FromUtf8(text); }

// The shell's answer that the next request gets, and what it was asked.
std::string g_Answer;
std::vector<std::pair<std::string, std::string>> g_Asked;

// Stands in for the shell behind the query hook. It notes who asked, then sends g_Answer to that
// same object and method. An empty g_Answer means silence, which leaves the request open.
void AnsweringShell(const std::string& receiverObject, const std::string& method)
{
    g_Asked.emplace_back(receiverObject, method);
    if (!g_Answer.empty())
        SendMessage(receiverObject.c_str(), method.c_str(), g_Answer.c_str());
}

class SharedRewardPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // These globals outlive a test, so an answer or a recorded request from the one before
        // would carry over.
        g_Answer.clear();
        g_Asked.clear();
        std::string icons;
        std::string iconRefs;
        // Builds five icon objects and, in the same order, the references to their renderers. The
        // order matters because the index in kindIcons is the reward's kind.
        for (int i = 0; i < 5; ++i)
        {
            const std::string n = std::to_string(i);
            icons += std::string(i ? "," : "") + R"({"name": "Icon)" + n + R"(", "components": [{"class": "MeshRenderer", "id": "icon)" + n + R"("}]})";
            iconRefs += std::string(i ? "," : "") + R"({"ref": "icon)" + n + R"("})";
        }
        const std::string popup = R"({"name": "RewardPopup", "id": "rewardPopup", "components": [{"class": "Transform"},
              {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "SharedRewardPopup.script"},
                  "kindIcons": [)" + iconRefs + R"(], "amountText": {"ref": "amountMesh"}}}],
            "children": [)" + icons + R"(, {"name": "Amount", "components": [)" + menutest::TextMeshComponents("", "font") +
                                  R"(]}]})";
        // The amount label's text mesh, by ID.
        std::string prefab = popup;
        // The pop-up refers to its label as amountMesh, but the helper's JSON is expected to start
        // without an ID, so one is spliced in. The search text must match the helper's output
        // exactly: if it is not found, replace throws std::out_of_range.
        const std::string mesh = R"({"class": "TextMesh", "fields")";
        prefab.replace(prefab.find(mesh), mesh.size(), R"({"class": "TextMesh", "id": "amountMesh", "fields")");
        const std::string scene = gametest::ScriptObject("Menu", "RewardReceiver", R"("popupPrefab": {"ref": "rewardPopup"})");
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"RewardReceiver", "SharedRewardPopup"}, scene, {},
                                                                  menutest::FontAsset("font", 16), prefab)));
        // The store is opened in the test's own bundle and before the player starts, so it is in
        // place when the first scripts run.
        ProgressStore::OpenStore(S(m_Bundle.File("progress.dat").c_str()));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // The shell's queue of native messages runs in each frame.
        SetShellServices(&m_Shell);
        SetSharedRewardQueryHook(&AnsweringShell);
        receiver = Find<RewardReceiver>("Menu");
        ASSERT_TRUE(receiver);
    }
    void TearDown() override
    {
        // The hook and the shell pointer are cleared first, since m_Shell is a member of the
        // fixture and dies with it. requestPending is static and may still be set by a request
        // that got no answer.
        SetSharedRewardQueryHook(nullptr);
        SetShellServices(nullptr);
        SharedRewardPopup::requestPending = false;
        QuitApplication();
        // Counted after quitting, so exceptions thrown while the application shuts down fail the
        // test too.
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
        ProgressStore::Store = nullptr;
    }
    // The shell's answer to a request, delivered with the next frame.
    void Request(const std::string& answer)
    {
        g_Answer = answer;
        SharedRewardPopup::RequestReward(receiver->get_gameObject(), S("OnRewardMessage"));
        RunFrames(1);
    }
    // Kind and amount as one pair, so one comparison checks both; (-1, -1) means nothing is
    // parked.
    static std::pair<int32_t, int32_t> Parked() { return {SharedRewardPopup::GetPendingKind(), SharedRewardPopup::GetPendingAmount()}; }
    Ref<SharedRewardPopup> ShowPopup()
    {
        Ref<ZelvoEngine::GameObject> shown =
            managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(receiver->popupPrefab.Get()));
        // The pop-up gets one frame to fill itself or, with nothing pending, to remove itself. In
        // the second case the reference tests false and the caller gets null.
        RunFrames(1);
        return shown ? shown->GetComponent<SharedRewardPopup>() : nullptr;
    }
    // Index i holds consumable i + 1, which is how the kindCounter table below addresses them.
    static std::array<int32_t, 5> Counters()
    {
        return {ProgressStore::GetConsumable1(), ProgressStore::GetConsumable2(), ProgressStore::GetConsumable3(),
                ProgressStore::GetConsumable4(), ProgressStore::GetConsumable5()};
    }

    Ref<RewardReceiver> receiver;
    ShellServicesLinux m_Shell;
};

TEST_F(SharedRewardPlayerTest, OnlyAWellFormedAnswerOfTheShellToARequestIsParked)
{
    Request("3,1");
    EXPECT_EQ(g_Asked, (std::vector<std::pair<std::string, std::string>>{{"Menu", "OnRewardMessage"}}));
    EXPECT_EQ(Parked(), std::make_pair(3, 1));
    EXPECT_TRUE(SharedRewardPopup::HasPendingReward());

    // Kinds outside 0 to 4, missing, extra or non-numeric parts, and amounts of 500, -1 and 0 for
    // kind 2. Each is sent as the answer to a real request, so only its content can be the reason
    // for the refusal.
    const char* refused[] = {"5,1", "-1,1", "3", "3,", ",1", "x,1", "3,x", "3,1,1", "2,500", "2,-1", "2,0"};
    for (const char* answer : refused)
    {
        // Both keys go before each request, otherwise the reward parked earlier would still be
        // there and hide whether the answer was refused.
        ProgressStore::DeleteKey(S(SharedRewardPopup::kKindKey), ProgressStore::LocalStore);
        ProgressStore::DeleteKey(S(SharedRewardPopup::kAmountKey), ProgressStore::LocalStore);
        Request(answer);
        EXPECT_EQ(Parked(), std::make_pair(-1, -1)) << answer;
        EXPECT_FALSE(SharedRewardPopup::HasPendingReward()) << answer;
    }

    // The old systems' answer: a reward of nothing, which still shows.
    Request("0,0");
    EXPECT_EQ(Parked(), std::make_pair(0, 0));
    // A pending reward cannot be recognised by an amount above zero: 0,0 counts as one, although
    // 2,0 was refused above.
    EXPECT_TRUE(SharedRewardPopup::HasPendingReward());
    // A second answer before the claim replaces the first.
    Request("4,1");
    EXPECT_EQ(Parked(), std::make_pair(4, 1));
}

TEST_F(SharedRewardPlayerTest, AMessageThatAnswersNoRequestParksNothing)
{
    // Sent straight to the receiver without RequestReward, so no request is open when it arrives.
    SendMessage("Menu", "OnRewardMessage", "1,1");
    RunFrames(1);
    EXPECT_FALSE(SharedRewardPopup::HasPendingReward()) << "nothing was asked";

    Request("2,1");
    EXPECT_EQ(Parked(), std::make_pair(2, 1));
    // The answer 2,1 has closed the request, so this well-formed message finds none open and must
    // not replace the parked reward.
    SendMessage("Menu", "OnRewardMessage", "1,1");
    RunFrames(1);
    EXPECT_EQ(Parked(), std::make_pair(2, 1)) << "the request had its answer";

    // A request that the shell does not answer stays open for its answer only.
    Request("");
    // Both messages are queued for the same frame. The first takes the open request and replaces
    // the parked (2, 1); the second comes too late, so (1, 1) stays.
    SendMessage("Menu", "OnRewardMessage", "1,1");
    SendMessage("Menu", "OnRewardMessage", "0,1");
    RunFrames(1);
    EXPECT_EQ(Parked(), std::make_pair(1, 1));
}

TEST_F(SharedRewardPlayerTest, ThePopupShowsTheKindsIconAndTheAmountAndAClaimGrantsOnce)
{
    EXPECT_FALSE(ShowPopup()) << "without a pending reward it removes itself";
    EXPECT_EQ(CountObjectsNamed("RewardPopup(Clone)"), 0);

    // Pairs a kind with its index in Counters, and the two orders differ: kind 0 raises index 4,
    // which is consumable 5, and kind 3 raises index 1, which is consumable 2.
    const std::pair<int32_t, int> kindCounter[] = {{0, 4}, {1, 2}, {2, 3}, {3, 1}, {4, 0}};
    for (auto [kind, counter] : kindCounter)
    {
        SharedRewardPopup::SetPendingReward(kind, 1);
        Ref<SharedRewardPopup> popup = ShowPopup();
        ASSERT_TRUE(popup);
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ((*popup->kindIcons)[i]->get_enabled(), i == kind) << kind << " " << i;
        EXPECT_EQ(popup->amountText->get_text()->ToUtf8(), "x1");
        const std::array<int32_t, 5> before = Counters();
        popup->OnClaimPressed();
        // The second press comes in the same frame, while the pop-up still exists. The first has
        // already taken the reward out of the store, so this one has nothing to grant.
        popup->OnClaimPressed();
        std::array<int32_t, 5> expected = before;
        expected[counter] += 1;
        EXPECT_EQ(Counters(), expected) << "kind " << kind << " once";
        EXPECT_FALSE(SharedRewardPopup::HasPendingReward());
        RunFrames(2);
        EXPECT_EQ(CountObjectsNamed("RewardPopup(Clone)"), 0) << "without its effect the claim ends at once";
    }

    // The old systems' reward shows and grants nothing.
    SharedRewardPopup::SetPendingReward(0, 0);
    Ref<SharedRewardPopup> popup = ShowPopup();
    ASSERT_TRUE(popup);
    const std::array<int32_t, 5> before = Counters();
    // Claiming the empty reward clears it from the store but does not start a claim, so claiming
    // stays false and the pop-up is removed through its close button.
    popup->OnClaimPressed();
    EXPECT_EQ(Counters(), before);
    EXPECT_FALSE(popup->claiming);
    EXPECT_FALSE(SharedRewardPopup::HasPendingReward());
    popup->OnClosePressed();
    RunFrames(1);
    EXPECT_EQ(CountObjectsNamed("RewardPopup(Clone)"), 0);
}
}  // namespace sharedrewardplayertests
