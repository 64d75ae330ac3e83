/*
 * Tests the two-way links between user lists and nodes, and message delivery over them. The
 * fixture registers a handler for the test renderer class alone, which records each receiver in a
 * global and then runs an optional callback, so a test can change the list in the middle of a
 * delivery. After changes, ExpectConsistent walks a list and checks that each record and its far
 * side agree on their positions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Runtime/Assets/Tests/AssetsTestSupport.h"
#include "Runtime/Assets/UserList.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/MessageHandler.h"

using namespace assetstest;

namespace userlisttests_detail
{
// Who received the message, and what each receiver does then.
std::vector<Object*> g_Received;
std::function<void(Object*)> g_OnReceive;

void RecordReceiver(Object* receiver, int, MessageData&)
{
    // The receiver is recorded before the callback runs, so it counts as told even if the callback
    // unlinks it.
    g_Received.push_back(receiver);
    if (g_OnReceive)
        g_OnReceive(receiver);
}

class UserListTest : public AssetsTest
{
protected:
    UserListTest()
    {
        // The table is created, filled and then built before any test sends a message. The two
        // globals outlive a single test and are therefore reset here.
        InitComponentMessages();
        CreateMessageHandlerTable();
        RegisterMessageHandler(kTestRendererClassID, kOnDidModifyAvatar, RecordReceiver, 0);
        BuildMessageHandlerTable();
        g_Received.clear();
        g_OnReceive = nullptr;
    }
    ~UserListTest() override
    {
        // The callback may capture a test's locals by reference, so it must not outlive that test.
        g_OnReceive = nullptr;
        DestroyMessageHandlerTable();
    }

    // Every record's far side points back at it.
    static void ExpectConsistent(const UserList& list)
    {
        for (int32_t i = 0; i < list.GetSize(); ++i)
        {
            const UserList::Link& link = list.GetLink(i);
            if (link.index == -1)
            {
                const auto* node = static_cast<const UserListNode*>(link.target);
                EXPECT_EQ(node->GetList(), &list);
                EXPECT_EQ(node->GetIndex(), i);
            }
            else
            {
                const auto* other = static_cast<const UserList*>(link.target);
                // GetLink does not check its index, so a stale one has to stop the function here.
                ASSERT_LT(link.index, other->GetSize());
                EXPECT_EQ(other->GetLink(link.index).target, &list);
                EXPECT_EQ(other->GetLink(link.index).index, i);
            }
        }
    }
};
}  // namespace userlisttests_detail

using namespace userlisttests_detail;

TEST_F(UserListTest, RemovingAMiddleNodeMovesTheLastIntoItsPlace)
{
    UserList list(NewAsset(kMaterialClassID));
    UserListNode a(NewRenderer(0)), b(NewRenderer(0)), c(NewRenderer(0));
    list.AddUser(a);
    list.AddUser(b);
    list.AddUser(c);
    // The list goes from a, b, c to a, c: the last record moves from position 2 to 1, and c's
    // stored index follows it.
    b.Clear();
    EXPECT_FALSE(b.IsLinked());
    EXPECT_EQ(b.GetIndex(), -1);
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetLink(1).target, &c);
    EXPECT_EQ(c.GetIndex(), 1);
    ExpectConsistent(list);

    // Adding a node to another list moves it there.
    UserList other(NewAsset(kMaterialClassID));
    other.AddUser(a);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(c.GetIndex(), 0);
    EXPECT_EQ(a.GetList(), &other);
    ExpectConsistent(list);
    ExpectConsistent(other);
}

TEST_F(UserListTest, ClearingAListLeavesNothingPointingBackAtIt)
{
    UserList controller(NewAsset(kMaterialClassID));
    UserList clipA(NewAsset(kMeshClassID));
    UserList clipB(NewAsset(kMeshClassID));
    UserListNode animator(NewRenderer(0));
    // The two links between clipA and the controller are made from opposite sides, so the pair is
    // linked twice. Before the clear the controller has 4 records, clipA 3 and clipB 2; the
    // attempt to link the controller to itself adds none.
    clipA.AddMutualUser(controller);
    controller.AddUser(animator);
    controller.AddMutualUser(clipB);
    clipB.AddMutualUser(clipA);
    controller.AddMutualUser(clipA);
    controller.AddMutualUser(controller);
    ExpectConsistent(controller);
    ExpectConsistent(clipA);
    ExpectConsistent(clipB);

    controller.Clear();
    EXPECT_EQ(controller.GetSize(), 0);
    EXPECT_FALSE(animator.IsLinked());
    for (const UserList* clip : {&clipA, &clipB})
    {
        for (int32_t i = 0; i < clip->GetSize(); ++i)
            EXPECT_NE(clip->GetLink(i).target, &controller);
        ExpectConsistent(*clip);
    }
    // What remains on each side is the one link between the two clips.
    EXPECT_EQ(clipA.GetSize(), 1);
    EXPECT_EQ(clipB.GetSize(), 1);
}

TEST_F(UserListTest, MessagesReachEveryUserOnceWhileReceiversUnlink)
{
    UserList avatar(NewAsset(kMaterialClassID));
    std::vector<TestRenderer*> owners;
    std::vector<std::unique_ptr<UserListNode>> nodes;
    for (int i = 0; i < 4; ++i)
    {
        owners.push_back(NewRenderer(0));
        nodes.push_back(std::make_unique<UserListNode>(owners.back()));
        avatar.AddUser(*nodes.back());
    }
    // A node of an owner whose class does not handle the message.
    UserListNode silent(NewAsset(kMeshClassID));
    avatar.AddUser(silent);

    // The third user unlinks itself and the fourth, already told, when it is told.
    g_OnReceive = [&](Object* receiver) {
        if (receiver == owners[2])
        {
            nodes[2]->Clear();
            nodes[3]->Clear();
        }
    };
    avatar.SendMessage(kOnDidModifyAvatar);
    // The silent user, at position 4, is visited first but has no handler. When owner 2 is told,
    // the silent record moves into position 2 and the fourth user's record is dropped, leaving 3
    // records. The walk then resumes at position 1, so owners 1 and 0 are told once each.
    EXPECT_EQ(g_Received, (std::vector<Object*>{owners[3], owners[2], owners[1], owners[0]}));

    // Afterwards the list holds the remaining users, each told once more.
    g_Received.clear();
    g_OnReceive = nullptr;
    avatar.SendMessage(kOnDidModifyAvatar);
    EXPECT_EQ(g_Received.size(), 2u);
    ExpectConsistent(avatar);
}

TEST_F(UserListTest, DestroyingEitherSideUnlinksIt)
{
    UserList list(NewAsset(kMaterialClassID));
    UserListNode kept(NewRenderer(0));
    {
        UserListNode goneFirst(NewRenderer(0));
        list.AddUser(goneFirst);
        list.AddUser(kept);
    }
    // The inner node was at position 0, so its destruction moves kept there from position 1.
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(kept.GetIndex(), 0);
    {
        UserList gone(NewAsset(kMaterialClassID));
        // This takes kept out of the first list, whose only record afterwards is the mutual link.
        // Destroying gone removes that one too.
        gone.AddUser(kept);
        gone.AddMutualUser(list);
    }
    EXPECT_FALSE(kept.IsLinked());
    EXPECT_EQ(list.GetSize(), 0);
}
