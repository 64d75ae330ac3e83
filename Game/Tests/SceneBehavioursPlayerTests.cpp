// The small scene behaviours in the player: the platform filter, the texture reference's material
// index, the child stash and the end-of-clip notifier's target.
#include <gtest/gtest.h>

#include "Game/Services/ChildStash.h"
#include "Game/Services/PlatformFilter.h"
#include "Game/Services/SelfDeactivator.h"
#include "Game/Services/TextureFromReference.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace scenebehavioursplayertests
{
using managed::Ref;
namespace ze = ZelvoEngine;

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
        filter->AllowedPlatforms = managed::Array<int32_t>::New(static_cast<int32_t>(c.platforms.size()));
        std::copy(c.platforms.begin(), c.platforms.end(), filter->AllowedPlatforms->Data());
        Ref<ze::GameObject> object = filter->get_gameObject();
        object->SetActive(true);
        EXPECT_EQ(object->get_activeSelf(), c.kept) << c.what;
        RunFrames(1);
        EXPECT_EQ(static_cast<bool>(object), c.kept) << c.what << ": destroyed unless kept";
    }
}

TEST_F(SceneBehavioursPlayerTest, ATextureReferenceIgnoresAMaterialIndexOutsideTheRenderersMaterials)
{
    for (int32_t index : {-1, 1, 5})
    {
        Ref<Game::TextureFromReference> reference = gametest::InactiveManager<Game::TextureFromReference>("Reference");
        Ref<ze::GameObject> object = reference->get_gameObject();
        reference->TargetRenderer = object->AddComponent<ze::MeshRenderer>();
        reference->MaterialIndex = index;
        reference->Texture = managed::New<Game::FallbackValueSelector>(nullptr, managed::String::FromUtf8("Missing"));
        object->SetActive(true);
        RunFrames(1);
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
    EXPECT_FALSE(a->get_transform()->get_parent());
    EXPECT_EQ(static_cast<int32_t>(stash->get_gameObject()->get_hideFlags()), Game::ChildStash::kStashedFlags);
    stash->Restore();
    EXPECT_EQ(root->get_childCount(), 2);
    EXPECT_EQ(static_cast<int32_t>(stash->get_gameObject()->get_hideFlags()), 0);

    Ref<ze::GameObject> holder = Object("Holder");
    root->SetParent(holder->get_transform());
    stash->Stash();
    EXPECT_EQ(root->get_childCount(), 2) << "an object with a parent keeps its children";
    EXPECT_EQ(static_cast<int32_t>(stash->get_gameObject()->get_hideFlags()), Game::ChildStash::kStashedFlags);
    stash->ClearHideFlags();
}

TEST_F(SceneBehavioursPlayerTest, ASelfDeactivatorDeactivatesItsOwnObject)
{
    Ref<Game::SelfDeactivator> deactivator = gametest::InactiveManager<Game::SelfDeactivator>("Self");
    deactivator->get_gameObject()->SetActive(true);
    deactivator->Deactivate();
    EXPECT_FALSE(deactivator->get_gameObject()->get_activeSelf());
}
