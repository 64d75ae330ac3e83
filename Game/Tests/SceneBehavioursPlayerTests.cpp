// The small scene behaviours in the player: the platform filter, the texture reference's material
// index, the child stash, the self deactivator, the debris toss's direction and the keyed
// silhouette.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/Menus/DebrisToss.h"
#include "Game/Menus/KeyedSilhouette.h"
#include "Game/Services/ChildStash.h"
#include "Game/Services/PlatformFilter.h"
#include "Game/Services/SelfDeactivator.h"
#include "Game/Services/TextureFromReference.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace scenebehavioursplayertests
{
using managed::Ref;
namespace ze = ZelvoEngine;

// Tries each small behaviour in a player whose scene description is empty, so the tests create
// their objects themselves. Most take a component on an inactive object from InactiveManager, set
// its fields, and only then activate the object, because several of these behaviours act on
// activation and would otherwise see unset fields. TearDown adds a shared condition: no exception
// may have been logged at any point of the run.
class SceneBehavioursPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"PlatformFilter"}, "")));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
    void TearDown() override
    {
        // Quitting comes first so that an exception logged during shutdown is counted too.
        QuitApplication();
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u);
    }
    static Ref<ze::GameObject> Object(const char* name)
    {
        Ref<ze::GameObject> object = ze::GameObject::Create(managed::String::FromUtf8(name));
        return object;
    }
};
}  // namespace scenebehavioursplayertests

using namespace scenebehavioursplayertests;

// A list without entries keeps the object nowhere; it does not mean "no restriction". The last
// case shows that one matching entry is enough, whatever else the list holds.
TEST_F(SceneBehavioursPlayerTest, APlatformFilterKeepsItsObjectOnlyOnAListedPlatform)
{
    struct Case
    {
        const char* what;
        std::vector<int32_t> platforms;
        bool kept;
    };
    const Case cases[] = {{"empty", {}, false}, {"another platform", {2, 8}, false}, {"this one among others", {3, 0}, true}};
    for (const Case& c : cases)
    {
        Ref<Game::PlatformFilter> filter = gametest::InactiveManager<Game::PlatformFilter>(c.what);
        // The array must be complete before SetActive, as the filter decides during that call. The
        // case without platforms gets an array of length 0, not a null reference.
        filter->AllowedPlatforms = managed::Array<int32_t>::New(static_cast<int32_t>(c.platforms.size()));
        std::copy(c.platforms.begin(), c.platforms.end(), filter->AllowedPlatforms->Data());
        Ref<ze::GameObject> object = filter->get_gameObject();
        object->SetActive(true);
        // Read straight after SetActive(true): for an unlisted platform the object has already
        // been switched off again within that call. One frame later its reference also converts to
        // false, as a reference to a destroyed engine object does.
        EXPECT_EQ(object->get_activeSelf(), c.kept) << c.what;
        RunFrames(1);
        EXPECT_EQ(static_cast<bool>(object), c.kept) << c.what << ": destroyed unless kept";
    }
}

TEST_F(SceneBehavioursPlayerTest, ATextureReferenceIgnoresAMaterialIndexOutsideTheRenderersMaterials)
{
    // One index lies below the range and two above it, tried on a renderer that was just added and
    // given no materials by the test.
    for (int32_t index : {-1, 1, 5})
    {
        Ref<Game::TextureFromReference> reference = gametest::InactiveManager<Game::TextureFromReference>("Reference");
        Ref<ze::GameObject> object = reference->get_gameObject();
        reference->TargetRenderer = object->AddComponent<ze::MeshRenderer>();
        reference->MaterialIndex = index;
        // The first argument names a container and the second a resource path, so this selector
        // has no container to look in.
        reference->Texture = managed::New<Game::FallbackValueSelector>(nullptr, managed::String::FromUtf8("Missing"));
        object->SetActive(true);
        RunFrames(1);
        // The count covers the whole log of the test, so an exception at index -1 would make the
        // later indices fail as well; the first failure is the telling one.
        EXPECT_EQ(m_Log.CountContaining("Exception"), 0u) << index << ": no material was read";
        ze::Object::DestroyImmediate(object.Get());
    }
}

TEST_F(SceneBehavioursPlayerTest, AChildStashDetachesARootsChildrenButOnlyHidesAParentedObject)
{
    Ref<Game::ChildStash> stash = gametest::InactiveManager<Game::ChildStash>("Stash");
    Ref<ze::Transform> root = stash->get_transform();
    Ref<ze::GameObject> a = Object("A"), b = Object("B");
    a->get_transform()->SetParent(root);
    b->get_transform()->SetParent(root);
    stash->Stash();
    EXPECT_EQ(root->get_childCount(), 0);
    // A detached child becomes a root object itself and is not moved under some other holder.
    EXPECT_FALSE(a->get_transform()->get_parent());
    EXPECT_EQ(static_cast<int32_t>(stash->get_gameObject()->get_hideFlags()), Game::ChildStash::kStashedFlags);
    stash->Restore();
    EXPECT_EQ(root->get_childCount(), 2);
    EXPECT_EQ(static_cast<int32_t>(stash->get_gameObject()->get_hideFlags()), 0);

    Ref<ze::GameObject> holder = Object("Holder");
    // Restore has put A and B back, so the stash now has two children and a parent of its own, and
    // only the parent differs from the first round.
    root->SetParent(holder->get_transform());
    stash->Stash();
    EXPECT_EQ(root->get_childCount(), 2) << "an object with a parent keeps its children";
    EXPECT_EQ(static_cast<int32_t>(stash->get_gameObject()->get_hideFlags()), Game::ChildStash::kStashedFlags);
    // Only the flags are left to undo here, because no child was detached.
    stash->ClearHideFlags();
}

TEST_F(SceneBehavioursPlayerTest, ASelfDeactivatorDeactivatesItsOwnObject)
{
    Ref<Game::SelfDeactivator> deactivator = gametest::InactiveManager<Game::SelfDeactivator>("Self");
    // InactiveManager hands the object over inactive. Without this activation the check below
    // would pass even if Deactivate did nothing.
    deactivator->get_gameObject()->SetActive(true);
    deactivator->Deactivate();
    EXPECT_FALSE(deactivator->get_gameObject()->get_activeSelf());
}

TEST_F(SceneBehavioursPlayerTest, ADebrisTossThrowsUpwardsWithinThirtyToSixtyDegreesToEitherSide)
{
    struct Case
    {
        float angle, side;
        bool left;
    };
    // The angle is measured from the vertical, so y is its cosine and x its sine, with the sign
    // chosen by the side value. Angle 30 with side 0 gives about (-0.5, 0.866, 0); angle 60 with
    // side 0.5 gives about (0.866, 0.5, 0).
    for (const Case& c : {Case{30, 0.0f, true}, Case{45, 0.49f, true}, Case{60, 0.5f, false}, Case{30, 0.99f, false}})
    {
        const ze::Vector3 direction = Game::DebrisToss::TossDirection(c.angle, c.side);
        EXPECT_NEAR(direction.y, std::cos(c.angle * 3.14159265f / 180.0f), 1e-5f) << c.angle;
        EXPECT_NEAR(std::fabs(direction.x), std::sin(c.angle * 3.14159265f / 180.0f), 1e-5f) << c.angle;
        // The values 0.49 and 0.5 fix the boundary: below one half goes left, one half itself
        // already goes right.
        EXPECT_EQ(direction.x < 0, c.left) << c.angle << " " << c.side;
        EXPECT_EQ(direction.z, 0.0f);
    }
}

TEST_F(SceneBehavioursPlayerTest, AKeyedSilhouetteWithAKeyKeepsItsAnimationWithoutOneStopsIt)
{
    for (const char* key : {"", "owned"})
    {
        Ref<Game::KeyedSilhouette> silhouette = gametest::InactiveManager<Game::KeyedSilhouette>(key);
        // Key and animation are both in place before the object is activated, so the silhouette
        // finds them whenever it looks during the frame that follows.
        silhouette->key = managed::String::FromUtf8(key);
        Ref<ze::Animation> animation = silhouette->get_gameObject()->AddComponent<ze::Animation>();
        silhouette->get_gameObject()->SetActive(true);
        RunFrames(1);
        // The expected value is true when the C string holds at least one character, so "owned"
        // has to leave the animation component enabled.
        EXPECT_EQ(animation->get_enabled(), *key != 0) << "key \"" << key << "\"";
    }
}
