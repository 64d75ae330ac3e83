#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/Tests/MathTestHelpers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/RectTransformReparentHooks.h"
#include "Runtime/Objects/Tests/ObjectModelTestEnvironment.h"
#include "Runtime/Objects/Tests/TransformTestSupport.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace
{
const Quaternionf kQuarterY(0, kHalfSqrt2, 0, kHalfSqrt2);

std::vector<uint8_t> WriteTransform(Transform& transform, uint32_t flags)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().Init(sink);
    transform.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

void ReadTransform(Transform& transform, const std::vector<uint8_t>& bytes, uint32_t flags)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    transform.TransferRead(transfer);
}

template <class T>
void Append(std::vector<uint8_t>& bytes, T value)
{
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}
}

TEST_F(TransformTest, ReparentKeepingWorldValues)
{
    Transform& father = MakeNode("father");
    Transform& node = MakeNode("node");
    father.SetLocalTRS(Vector3f(3, 0, 0), kQuarterY, Vector3f(2, 2, 2));
    node.SetLocalTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.5f), Vector3f(1, 3, 1));
    Vector3f position = node.GetPosition();
    Quaternionf rotation = node.GetRotation();
    Vector3f lossy = node.GetWorldScaleLossy();

    ASSERT_TRUE(node.SetParent(&father, Transform::kWorldPositionStays));
    EXPECT_EQ(&father, node.GetParent());
    ExpectVectorNear(position, node.GetPosition());
    ExpectSameRotation(rotation, node.GetRotation());
    ExpectVectorNear(lossy, node.GetWorldScaleLossy());
    ExpectVectorNear(Vector3f(0.5f, 1.5f, 0.5f), node.GetLocalScale());

    // Back to the root, keeping the local values: the world values now equal them.
    Vector3f local = node.GetLocalPosition();
    ASSERT_TRUE(node.SetParent(nullptr, Transform::kLocalPositionStays));
    EXPECT_EQ(0, father.GetChildCount());
    ExpectVectorNear(local, node.GetPosition());
}

TEST_F(TransformTest, ReparentKeepingLocalValuesFollowsTheNewFather)
{
    Transform& father = MakeNode("father");
    Transform& node = MakeNode("node");
    father.SetLocalTRS(Vector3f(3, 0, 0), kQuarterY, Vector3f(2, 2, 2));
    node.SetLocalPosition(Vector3f(1, 0, 0));
    ASSERT_TRUE(node.SetParent(&father, Transform::kLocalPositionStays));
    EXPECT_EQ(Vector3f(1, 0, 0), node.GetLocalPosition());
    ExpectVectorNear(Vector3f(3, 0, -2), node.GetPosition());
}

TEST_F(TransformTest, ReparentRefusals)
{
    Transform& root = MakeNode("root");
    Transform& child = MakeNode("child", &root);
    Transform& grandchild = MakeNode("grandchild", &child);
    child.SetLocalPosition(Vector3f(1, 0, 0));

    EXPECT_FALSE(root.SetParent(&grandchild));
    EXPECT_FALSE(child.SetParent(&child));
    EXPECT_EQ(nullptr, root.GetParent());
    EXPECT_EQ(&root, child.GetParent());
    EXPECT_EQ(1, root.GetChildCount());
    EXPECT_EQ(Vector3f(1, 0, 0), child.GetLocalPosition());
    EXPECT_TRUE(grandchild.IsChildOrSameTransform(&root));
    EXPECT_FALSE(root.IsChildOrSameTransform(&grandchild));
    EXPECT_EQ(2, grandchild.GetAncestorCount());
}

TEST_F(TransformTest, ReparentMessagesInOrder)
{
    Transform& oldFather = MakeNode("old");
    Transform& newFather = MakeNode("new");
    Transform& node = MakeNode("node", &oldFather);
    Transform& child = MakeNode("child", &node);
    for (Transform* t : {&oldFather, &newFather, &node, &child})
        Record(*t);

    ASSERT_TRUE(node.SetParent(&newFather, Transform::kLocalPositionStays));
    const std::vector<std::string> expected = {
        "node:OnBeforeTransformParentChanged",
        "child:OnBeforeTransformParentChanged",
        "node:OnTransformChanged:43",
        "node:OnTransformParentChanged",
        "child:OnTransformChanged:299", // 43 | 0x101
        "child:OnTransformParentChanged",
        "old:OnTransformChildrenChanged",
        "new:OnTransformChildrenChanged",
    };
    EXPECT_EQ(expected, Received());

    // Keeping world values announces only the father change.
    Received().clear();
    ASSERT_TRUE(node.SetParent(&oldFather, Transform::kWorldPositionStays));
    ASSERT_GE(Received().size(), 3u);
    EXPECT_EQ("node:OnTransformChanged:32", Received()[2]);

    // Links only: no message at all, local values kept.
    Received().clear();
    Vector3f local = node.GetLocalPosition();
    ASSERT_TRUE(node.SetParent(&newFather, Transform::kLinksOnly));
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(local, node.GetLocalPosition());
    EXPECT_EQ(&newFather, node.GetParent());
}

TEST_F(TransformTest, SiblingOrder)
{
    Transform& father = MakeNode("father");
    Transform& a = MakeNode("a", &father);
    Transform& b = MakeNode("b", &father);
    Transform& c = MakeNode("c", &father);
    Record(c);

    // Re-parenting to the current father moves the node to the end, with messages.
    ASSERT_TRUE(a.SetParent(&father, Transform::kLocalPositionStays));
    EXPECT_EQ(&b, father.GetChild(0));
    EXPECT_EQ(&a, father.GetChild(2));

    c.SetAsFirstSibling();
    EXPECT_EQ(&c, father.GetChild(0));
    EXPECT_EQ(&b, father.GetChild(1));
    EXPECT_EQ(std::vector<std::string>({"c:OnTransformChanged:128", "c:OnTransformParentChanged"}), Received());
    EXPECT_EQ(3, father.FindChildSlot(&father));

    b.RemoveFromParent(true);
    EXPECT_EQ(2, father.GetChildCount());
    EXPECT_EQ(&a, father.GetChild(1));
}

TEST_F(TransformTest, FindDescendant)
{
    Transform& root = MakeNode("root");
    Transform& a1 = MakeNode("a", &root);
    Transform& a2 = MakeNode("a", &root);
    Transform& b = MakeNode("b", &root);
    MakeNode("x", &a1);
    Transform& deep = MakeNode("deep", &a2);
    Transform& dots = MakeNode(".hidden", &b);

    EXPECT_EQ(&root, root.FindDescendant(""));
    EXPECT_EQ(&root, a1.FindDescendant(".."));
    EXPECT_EQ(&b, a1.FindDescendant("../b"));
    // The first "a" has no "deep": the search goes on with the next "a".
    EXPECT_EQ(&deep, root.FindDescendant("a/deep"));
    EXPECT_EQ(&dots, b.FindDescendant(".hidden"));
    EXPECT_EQ(nullptr, root.FindDescendant("ab"));
    EXPECT_EQ(nullptr, root.FindDescendant("a/missing"));
    EXPECT_EQ(nullptr, root.FindDescendant("../x"));
}

TEST_F(TransformTest, FindByScenePath)
{
    Transform& root = MakeNode("Level");
    Transform& child = MakeNode("Player", &root);
    Transform& nested = MakeNode("Level", &child); // a non-root of the same name
    MakeNode("LevelX");
    child.GetGameObject().SetActiveFlagInternal(true); // nested stays inactive itself
    root.GetGameObject().Activate();
    ASSERT_TRUE(child.GetGameObject().IsActiveInHierarchy());
    ASSERT_FALSE(nested.GetGameObject().IsActiveInHierarchy());

    EXPECT_EQ(&root, FindActiveTransformByPath("/Level"));
    EXPECT_EQ(&child, Transform::FindByScenePath("Level/Player"));
    EXPECT_EQ(&child, root.FindDescendant("/Level/Player"));
    EXPECT_EQ(nullptr, FindActiveTransformByPath("/Player")); // not a root
    EXPECT_EQ(nullptr, FindActiveTransformByPath("Lev"));
    EXPECT_EQ(nullptr, FindActiveTransformByPath("/"));
    EXPECT_EQ(nullptr, FindActiveTransformByPath("Level/Player/Level")); // inactive match

    root.GetGameObject().SetActive(false);
    EXPECT_EQ(nullptr, FindActiveTransformByPath("Level"));
}

TEST_F(TransformTest, CheckConsistencyRepairsLinks)
{
    Transform& father = MakeNode("father");
    Transform& child = MakeNode("child", &father);
    Transform& stranger = MakeNode("stranger");
    Transform& orphan = MakeNode("orphan");

    Transform::ChildList& children = father.GetChildrenInternal();
    children.push_back(LazyPtr<Transform>(&child));
    children.push_back(LazyPtr<Transform>(&child));
    children.push_back(LazyPtr<Transform>(&stranger)); // its father is not this node
    LazyPtr<Transform> missing;
    missing.SetInstanceID(-999998); // never created
    children.insert(children.begin(), missing);
    orphan.SetParentInternal(&father); // father does not list it

    LogMessageCapture log;
    father.CheckConsistency();
    orphan.CheckConsistency();
    ASSERT_EQ(2, father.GetChildCount());
    EXPECT_EQ(&child, father.GetChild(0));
    EXPECT_EQ(&orphan, father.GetChild(1));
    EXPECT_TRUE(log.Contains("CheckConsistency: Transform child can't be loaded"));
    EXPECT_TRUE(log.Contains("CheckConsistency: Transform child has another parent"));
    int multiple = 0;
    for (const std::string& message : log.Messages())
        multiple += message.find("linked multiple times") != std::string::npos ? 1 : 0;
    EXPECT_EQ(1, multiple);
    orphan.SetParentInternal(nullptr);
    father.RemoveChildEntry(&orphan);
}

TEST_F(TransformTest, CheckConsistencyKeepsTheFirstEntryOfEachRepeatedChild)
{
    Transform& father = MakeNode("father");
    Transform& a = MakeNode("a", &father);
    Transform& b = MakeNode("b", &father);
    Transform& c = MakeNode("c", &father);
    Transform::ChildList& children = father.GetChildrenInternal();
    children.clear();
    for (Transform* entry : {&b, &a, &b, &c, &a, &a, &b})
        children.push_back(LazyPtr<Transform>(entry));

    LogMessageCapture log;
    father.CheckConsistency();
    ASSERT_EQ(3, father.GetChildCount());
    EXPECT_EQ(&b, father.GetChild(0));
    EXPECT_EQ(&a, father.GetChild(1));
    EXPECT_EQ(&c, father.GetChild(2));
    // One message for each repeated child, none for the child named once.
    EXPECT_EQ(2u, log.CountContaining("linked multiple times"));
}

TEST_F(TransformTest, CheckConsistencyBreaksFatherChainCycles)
{
    // A transform that is its own father, and two that name each other: the
    // repair drops the father that closes each cycle, and nothing lists itself.
    Transform& self = MakeNode("self");
    self.SetParentInternal(&self);
    Transform& a = MakeNode("a");
    Transform& b = MakeNode("b");
    a.SetLocalPosition(Vector3f(1, 0, 0));
    b.SetLocalPosition(Vector3f(0, 2, 0));
    a.SetParentInternal(&b);
    b.SetParentInternal(&a);
    b.GetChildrenInternal().push_back(LazyPtr<Transform>(&a));
    a.GetChildrenInternal().push_back(LazyPtr<Transform>(&b));

    LogMessageCapture log;
    for (Transform* t : {&self, &a, &b})
        t->CheckConsistency();
    for (Transform* t : {&self, &a, &b})
        t->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    EXPECT_EQ(self.GetParent(), nullptr);
    EXPECT_EQ(self.GetChildCount(), 0);
    EXPECT_EQ(self.GetPosition(), Vector3f(0, 0, 0));
    // a's check walks a, b and meets a again: b's father link closes the cycle.
    EXPECT_EQ(b.GetParent(), nullptr);
    EXPECT_EQ(a.GetParent(), &b);
    ASSERT_EQ(b.GetChildCount(), 1);
    EXPECT_EQ(b.GetChild(0), &a);
    EXPECT_EQ(a.GetChildCount(), 0);
    EXPECT_EQ(a.GetPosition(), Vector3f(1, 2, 0));
    int cycles = 0;
    for (const std::string& message : log.Messages())
        cycles += message.find("Transform father chain is a cycle") != std::string::npos ? 1 : 0;
    EXPECT_EQ(cycles, 2);
}

TEST_F(TransformTest, TransferRoundTripAndClone)
{
    Transform& father = MakeNode("father");
    Transform& node = MakeNode("node", &father);
    Transform& a = MakeNode("a", &node);
    Transform& b = MakeNode("b", &node);
    node.SetLocalTRS(Vector3f(1, 2, 3), kQuarterY, Vector3f(2, 2, 2));

    std::vector<uint8_t> bytes = WriteTransform(node, 0);
    // m_GameObject, ten floats, the children count and two references, the father.
    ASSERT_EQ(8u + 40u + 4u + 16u + 8u, bytes.size());

    Transform* copy = static_cast<Transform*>(Object::CreateByClassID(kTransformClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadTransform(*copy, bytes, 0);
    EXPECT_EQ(Vector3f(1, 2, 3), copy->GetLocalPosition());
    ExpectSameRotation(kQuarterY, copy->GetLocalRotation());
    EXPECT_EQ(kUniformScaleTransform, copy->GetScaleKind());
    ASSERT_EQ(2, copy->GetChildCount());
    EXPECT_EQ(&a, copy->GetChild(0));
    EXPECT_EQ(&b, copy->GetChild(1));
    EXPECT_EQ(&father, copy->GetParent());
    EXPECT_EQ(node.GetGameObjectPtr(), copy->GetGameObjectPtr());

    // Clones carry neither the game object nor the hierarchy.
    EXPECT_EQ(40u, WriteTransform(node, kCloneTransferFlag).size());
    DeleteObject(copy);
}

TEST_F(TransformTest, CorruptChildCountReadsNoChildren)
{
    const int32_t counts[] = {0x7FFFFFFF, -2, 3};
    for (int32_t count : counts)
    {
        std::vector<uint8_t> bytes;
        Append<int32_t>(bytes, 0);
        Append<int32_t>(bytes, 0); // m_GameObject
        for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f, 3.0f, 1.0f, 1.0f, 1.0f})
            Append(bytes, f);
        Append(bytes, count);
        Append<int32_t>(bytes, 0);
        Append<int32_t>(bytes, 0); // room for one reference only

        Transform* t = static_cast<Transform*>(Object::CreateByClassID(kTransformClassID, 0, kMemBaseObject, kCreateObjectDefault));
        {
            LogMessageCapture log;
            ReadTransform(*t, bytes, 0);
        }
        EXPECT_EQ(0, t->GetChildCount()) << count;
        EXPECT_EQ(Vector3f(1, 2, 3), t->GetLocalPosition());
        DeleteObject(t);
    }
}

TEST_F(TransformTest, LoadedNonFiniteValuesBecomeZero)
{
    Transform& t = MakeNode("t");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    t.SetLocalScale(Vector3f(inf, 2, 2));
    t.SetLocalPosition(Vector3f(1, nan, 3));
    t.CheckConsistency();
    EXPECT_EQ(Vector3f(0, 2, 2), t.GetLocalScale());
    EXPECT_EQ(Vector3f(1, 0, 3), t.GetLocalPosition());
    EXPECT_EQ(Quaternionf::identity(), t.GetLocalRotation());

    Record(t);
    t.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(std::vector<std::string>({"t:OnTransformChanged:75"}), Received());
}

namespace
{
std::vector<std::string>& RectHookCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void CaptureRect(Transform& rect, Vector3f& worldPosition, Vector2f& rectSize)
{
    RectHookCalls().push_back(std::string("capture:") + rect.GetName());
    worldPosition = rect.GetPosition();
    rectSize = Vector2f(30, 40);
}

void RestoreRect(Transform& rect, const Vector3f& worldPosition, const Vector2f& recordedSize)
{
    RectHookCalls().push_back(std::string("restore:") + rect.GetName() + ":" + std::to_string(int(worldPosition.x)) +
                              ":" + std::to_string(int(recordedSize.y)));
}
}

TEST_F(TransformTest, RectTransformHooksWrapAReparent)
{
    RectTransformReparentHooks hooks;
    hooks.capture = CaptureRect;
    hooks.restore = RestoreRect;
    SetRectTransformReparentHooks(hooks);
    RectHookCalls().clear();

    Transform& father = MakeNode("father");
    father.SetLocalPosition(Vector3f(5, 0, 0));
    Transform& plain = MakeNode("plain");
    GameObject& ui = NewTestGameObject("ui");
    m_GameObjects.push_back(&ui);
    Transform& rect = *static_cast<Transform*>(AddComponent(ui, kRectTransformClassID, nullptr, nullptr));
    rect.SetLocalPosition(Vector3f(7, 0, 0));

    ASSERT_TRUE(plain.SetParent(&father, Transform::kWorldPositionStays));
    EXPECT_TRUE(RectHookCalls().empty());

    // Keeping world values: the rect records before the move and restores after it.
    ASSERT_TRUE(rect.SetParent(&father, Transform::kWorldPositionStays));
    EXPECT_EQ(RectHookCalls(), (std::vector<std::string>{"capture:ui", "restore:ui:7:40"}));

    // Keeping local values: nothing to restore.
    RectHookCalls().clear();
    ASSERT_TRUE(rect.SetParent(nullptr, Transform::kLocalPositionStays));
    EXPECT_EQ(RectHookCalls(), std::vector<std::string>{"capture:ui"});

    SetRectTransformReparentHooks(RectTransformReparentHooks());
}
