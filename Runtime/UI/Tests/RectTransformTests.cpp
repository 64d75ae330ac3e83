/*
 * Tests how a rect transform turns anchors, anchored position, size delta and pivot into a rect
 * and a local position, and how moves from outside flow back into the anchored position.
 * Hierarchies are built with the UITest helpers, and objects that need watching carry a recorder
 * whose list of messages is cleared just before the step under test. Other tests cover
 * reparenting, defaults taken from a sprite, hit tests by screen point and ray, and storing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/Tests/UITestEnvironment.h"

namespace
{
// Compares with gtest's float equality, which forgives a few units in the last place and so allows
// rounding but no real difference.
void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}

// A tolerance of 0 asks for exact equality, used where the result comes from simple sums. The
// default leaves room for rounding through rotations and scales.
void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-3f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}
}

// Adds nothing to UITest; it only gives these tests a suite name of their own.
class RectTransformTest : public UITest
{
};

TEST_F(RectTransformTest, AFreshRectUnderAPlainTransformIsCentredOnItsPivot)
{
    GameObject& root = CreatePlain("Root");
    GameObject& ui = CreateRect("UI", &TransformOf(root));
    RectTransform& rect = RectOf(ui);
    // The plain parent has no rect to anchor to, so the size is the size delta alone, 100 by 100,
    // and the centred pivot puts the lower corner at -50.
    ExpectRect(Rectf(-50, -50, 100, 100), rect.GetRect());
    ExpectNear(Vector3f(0, 0, 0), rect.GetLocalPosition(), 0.0f);

    // The rect drives x and y only.
    rect.SetLocalPositionPending(Vector3f(3, 4, 7));
    rect.UpdateRectTransform();
    ExpectNear(Vector3f(0, 0, 7), rect.GetLocalPosition(), 0.0f);
}

TEST_F(RectTransformTest, StretchedAnchorsSpanTheParentRect)
{
    GameObject& parent = CreateRect("Parent");
    RectOf(parent).SetSizeDelta(Vector2f(200, 100));
    ExpectRect(Rectf(-100, -50, 200, 100), RectOf(parent).GetRect());

    GameObject& child = CreateRect("Child", &TransformOf(parent));
    RectTransform& rect = RectOf(child);
    rect.SetAnchorMin(Vector2f(0, 0));
    rect.SetAnchorMax(Vector2f(1, 1));
    // With anchors on opposite corners the size is the parent's plus the size delta, so zero means
    // exactly 200 by 100.
    rect.SetSizeDelta(Vector2f(0, 0));
    rect.SetAnchoredPosition(Vector2f(5, -3));

    EXPECT_FLOAT_EQ(200.0f, rect.GetRect().width);
    EXPECT_FLOAT_EQ(100.0f, rect.GetRect().height);
    // The anchored position is an offset from the anchors, which for a centred pivot means from
    // the middle of the parent, here its origin.
    ExpectNear(Vector3f(5, -3, 0), rect.GetLocalPosition(), 0.0f);
}

TEST_F(RectTransformTest, MovingTheAnchoredPositionSendsOneRectChangeAndNoDimensionsMessage)
{
    GameObject& ui = CreateRect("UI", nullptr, true);
    RectTransform& rect = RectOf(ui);
    // Asked for before the list is cleared, so that only the messages of the move below remain.
    rect.GetRect();
    Received().clear();

    rect.SetAnchoredPosition(Vector2f(10, 0));

    EXPECT_FLOAT_EQ(10.0f, rect.GetLocalPosition().x);
    // One message and no more. The recorder prints flags in hexadecimal, so 41 is the two bits
    // 0x40 and 0x01; no dimensions message follows, because the size is the same.
    EXPECT_EQ(std::vector<std::string>{"UI:flags=41"}, Received());
}

TEST_F(RectTransformTest, ANewParentSizeNotifiesChangedDescendantsDepthFirstAndTheParentLast)
{
    GameObject& parent = CreateRect("Parent", nullptr, true);
    GameObject& a = CreateRect("A", &TransformOf(parent), true);
    GameObject& a1 = CreateRect("A1", &TransformOf(a), true);
    // Keeps its default anchors, which meet in a point, so its size does not depend on the parent
    // and it must not be told.
    GameObject& fixed = CreateRect("Fixed", &TransformOf(parent), true);
    GameObject& plain = CreatePlain("Plain", &TransformOf(parent), true);
    // Sits under a transform without a rect, where the parent's new size has nothing to act on.
    GameObject& belowPlain = CreateRect("BelowPlain", &TransformOf(plain), true);
    (void)fixed;
    (void)belowPlain;
    for (GameObject* stretched : {&a, &a1})
    {
        // Anchors spread over the whole parent make the size of A depend on Parent and that of A1
        // on A, so the change travels down two levels.
        RectOf(*stretched).SetAnchorMin(Vector2f(0, 0));
        RectOf(*stretched).SetAnchorMax(Vector2f(1, 1));
    }
    Received().clear();

    RectOf(parent).SetSizeDelta(Vector2f(300, 100));

    // The recorders also note transform changes, which are dropped here because only the dimension
    // messages and their order matter.
    std::vector<std::string> dimensions;
    for (const std::string& message : Received())
        if (message.find("OnRectTransformDimensionsChange") != std::string::npos)
            dimensions.push_back(message);
    // Children come before their parent, so A1 before A before Parent, and each is told once.
    // Fixed, Plain and BelowPlain are absent.
    EXPECT_EQ((std::vector<std::string>{"A1:OnRectTransformDimensionsChange", "A:OnRectTransformDimensionsChange",
                                        "Parent:OnRectTransformDimensionsChange"}),
              dimensions);
}

TEST_F(RectTransformTest, TheAnchoredPositionFollowsAMoveFromOutsideOnly)
{
    GameObject& ui = CreateRect("UI");
    RectTransform& rect = RectOf(ui);
    rect.GetRect();

    // A plain move counts as coming from outside: the anchored position is rewritten to match, so
    // the next update does not pull the rect back.
    rect.SetLocalPosition(Vector3f(5, 0, 0));
    EXPECT_FLOAT_EQ(5.0f, rect.GetAnchoredPosition().x);
    EXPECT_FLOAT_EQ(5.0f, rect.GetLocalPosition().x);

    // A position change that comes with either of these flags is not such a move, and the anchored
    // position must stay at 5.
    for (int flags : {kPositionChanged | kLoadedOrRebuilt, kPositionChanged | kSiblingOrderChanged})
    {
        // The position is put in place silently and the message sent by hand, which lets the test
        // choose the flags. Following it would give an anchored position of 20.
        rect.SetLocalPositionPending(Vector3f(20, 0, 0));
        rect.SendTransformChanged(flags);
        EXPECT_FLOAT_EQ(5.0f, rect.GetAnchoredPosition().x) << flags;
    }
}

TEST_F(RectTransformTest, AValueWithinTheToleranceChangesNothing)
{
    GameObject& ui = CreateRect("UI", nullptr, true);
    RectTransform& rect = RectOf(ui);
    rect.GetRect();
    Received().clear();

    rect.SetAnchoredPosition(Vector2f(1e-5f, 0));
    rect.SetSizeDelta(Vector2f(100.00001f, 100));

    // Compared exactly: a value too close to the old one is not stored at all, so small steps
    // leave no trace and send nothing.
    EXPECT_EQ(0.0f, rect.GetAnchoredPosition().x);
    EXPECT_TRUE(Received().empty());
    // These pin the limit between 7e-5 and 9e-5. It does not grow with the values: at a million, a
    // difference of 2 still counts as a change.
    EXPECT_TRUE(CompareApproximately(Vector2f(0, 0), Vector2f(7e-5f, 0)));
    EXPECT_FALSE(CompareApproximately(Vector2f(0, 0), Vector2f(9e-5f, 0)));
    EXPECT_FALSE(CompareApproximately(Vector2f(1e6f, 0), Vector2f(1e6f + 2.0f, 0)));
}

TEST_F(RectTransformTest, ReparentingKeepsTheSizeAndThePlaceOnScreen)
{
    GameObject& oldParent = CreateRect("Old");
    GameObject& ui = CreateRect("UI", &TransformOf(oldParent));
    RectTransform& rect = RectOf(ui);
    rect.SetAnchoredPosition(Vector2f(30, 20));
    rect.SetSizeDelta(Vector2f(80, 40));
    GameObject& newParent = CreateRect("New");
    RectTransform& target = RectOf(newParent);
    target.SetAnchoredPosition(Vector2f(-40, 10));
    target.SetLocalScale(Vector3f(2, 2, 2));
    // Moved, scaled and rotated at once, so that leaving any one of them out of the conversion
    // would shift the result.
    target.SetLocalRotation(EulerToQuaternion(Vector3f(0, 0, 0.5f)));
    Vector3f worldBefore = rect.GetPosition();

    rect.SetParent(&target, Transform::kWorldPositionStays);

    // GetRect measures in the rect's own units, so 80 by 40 has to survive a parent that is scaled
    // by 2.
    EXPECT_NEAR(80.0f, rect.GetRect().width, 1e-3f);
    EXPECT_NEAR(40.0f, rect.GetRect().height, 1e-3f);
    ExpectNear(worldBefore, rect.GetPosition());
}

TEST_F(RectTransformTest, ContextDefaultsFollowTheSpriteRenderersSprite)
{
    GameObject& ui = CreateRect("UI");
    // The test environment registers UITestSpriteRenderer under this class name, which is why the
    // cast holds and why the sprite can be set directly.
    UITestSpriteRenderer& renderer =
        *static_cast<UITestSpriteRenderer*>(AddComponentByName(ui, "SpriteRenderer", nullptr));
    RectTransform& rect = RectOf(ui);

    rect.ResetToContextDefaults();
    // Without a sprite the default size is one unit each way.
    EXPECT_EQ(Vector2f(1, 1), rect.GetSizeDelta());

    // Created directly, not through a UITest helper, so TearDown does not know it and the test
    // must destroy it itself.
    Sprite* sprite = static_cast<Sprite*>(Object::CreateByClassID(kSpriteClassID, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->Reset();
    sprite->SetRect(Rectf(0, 0, 200, 100));
    sprite->SetPixelsToUnits(100);
    sprite->SetOffset(Vector2f(50, 0));
    renderer.sprite = sprite;
    rect.ResetToContextDefaults();
    renderer.sprite = nullptr;

    // 200 pixels at 100 pixels per unit are 2 units, and 100 pixels are 1.
    EXPECT_FLOAT_EQ(2.0f, rect.GetSizeDelta().x);
    EXPECT_FLOAT_EQ(1.0f, rect.GetSizeDelta().y);
    // Bounds from x -1.5 to 0.5 and y -0.5 to 0.5.
    EXPECT_FLOAT_EQ(0.75f, rect.GetPivot().x);
    // The pivot is where the sprite's origin lies within its bounds: (0 + 1.5) / 2 = 0.75 across
    // and (0 + 0.5) / 1 = 0.5 up.
    EXPECT_FLOAT_EQ(0.5f, rect.GetPivot().y);
    DestroySingleObject(sprite);
}

TEST_F(RectTransformTest, RemovalIsBroadcastToTheObjectAndItsDescendants)
{
    GameObject& ui = CreateRect("UI", nullptr, true);
    CreateRect("Child", &TransformOf(ui), true);
    Received().clear();

    // The reason passed in decides: losing this single component is announced, while the ordinary
    // deactivation further down sends nothing.
    RectOf(ui).Deactivate(kWillDestroySingleComponentDeactivate);
    // The object itself comes first here, the reverse of the order used for dimension messages.
    EXPECT_EQ((std::vector<std::string>{"UI:OnRectTransformRemoved", "Child:OnRectTransformRemoved"}), Received());

    Received().clear();
    RectOf(ui).Deactivate(kNormalDeactivate);
    EXPECT_TRUE(Received().empty());
}

TEST_F(RectTransformTest, ScreenPointHitTests)
{
    // No rect means no limit, so even a point far off the screen is inside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, Vector2f(1e9f, 0), nullptr));

    GameObject& ui = CreateRect("UI");
    RectTransform& rect = RectOf(ui);
    rect.SetAnchoredPosition(Vector2f(100, 100)); // covers 50..150 in x and y
    struct Case
    {
        Vector2f point;
        bool inside;
    };
    // The edges belong to the rect: 50 and 150 are hits, 49.9 and 151 are not. With no camera, the
    // screen point is compared with the rect's world position as it is.
    for (const Case& c : {Case{{100, 100}, true}, Case{{50, 75}, true}, Case{{150, 150}, true},
                          Case{{49.9f, 100}, false}, Case{{100, 151}, false}})
        EXPECT_EQ(c.inside, RectTransformUtility::RectangleContainsScreenPoint(&rect, c.point, nullptr))
            << c.point.x << "," << c.point.y;

    // A ray along +z hits either triangle; one beside the rect misses.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsRay(rect, Ray(Vector3f(60, 140, -10), Vector3f(0, 0, 1))));
    // This point and the one before lie on opposite sides of the diagonal from (50, 50) to (150,
    // 150).
    EXPECT_TRUE(RectTransformUtility::RectangleContainsRay(rect, Ray(Vector3f(140, 60, -10), Vector3f(0, 0, 1))));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsRay(rect, Ray(Vector3f(160, 60, -10), Vector3f(0, 0, 1))));
}

TEST_F(RectTransformTest, TheStoredFormRoundTripsAfterTheTransformFields)
{
    GameObject& ui = CreateRect("UI");
    RectTransform& rect = RectOf(ui);
    // Every stored number differs from the others in its field or neighbours, so fields read in
    // the wrong order would not pass by chance.
    rect.SetAnchorMin(Vector2f(0.1f, 0.2f));
    rect.SetAnchorMax(Vector2f(0.3f, 0.4f));
    rect.SetAnchoredPosition(Vector2f(5, 6));
    rect.SetSizeDelta(Vector2f(70, 80));
    rect.SetPivot(Vector2f(0, 1));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(rect, bytes, kCloneTransferFlag));

    GameObject& other = CreateRect("Other");
    ASSERT_TRUE(ReadObjectFromVector(RectOf(other), bytes, kCloneTransferFlag));
    RectTransform& copy = RectOf(other);
    EXPECT_EQ(Vector2f(0.1f, 0.2f), copy.GetAnchorMin());
    EXPECT_EQ(Vector2f(0.3f, 0.4f), copy.GetAnchorMax());
    EXPECT_EQ(Vector2f(5, 6), copy.GetAnchoredPosition());
    EXPECT_EQ(Vector2f(70, 80), copy.GetSizeDelta());
    EXPECT_EQ(Vector2f(0, 1), copy.GetPivot());
    // The rect was worked out anew from the values read: there is no parent to stretch over, so
    // the width is the size delta's 70, not the default 100.
    EXPECT_FLOAT_EQ(70.0f, copy.GetRect().width);
}
