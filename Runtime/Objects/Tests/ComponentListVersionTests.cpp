// The component list version moves with every change that a search among components could see,
// so that what was found stays usable exactly while it holds.
#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ComponentListVersion.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Tests/SceneServicesTestSupport.h"

class ComponentListVersionTest : public SceneServicesTest
{
};

TEST_F(ComponentListVersionTest, MovesWithEveryChangeToAGameObjectsComponents)
{
    GameObject& holder = MakeGameObject("holder");
    GameObject& child = MakeGameObject("child", &holder);
    holder.Activate();
    // Taken out of the list without being destroyed.
    Component* detached = AddComponent(holder, kTestBehaviourClassID, nullptr, nullptr);
    ASSERT_NE(detached, nullptr);
    Component* receiver = nullptr;
    struct Change
    {
        const char* name;
        std::function<void()> run;
    };
    const Change changes[] = {
        {"a component added", [&] { receiver = AddComponent(holder, kTestReceiverClassID, nullptr, nullptr); }},
        {"a component destroyed", [&] { DestroyObjectHighLevel(receiver, false); }},
        {"a component taken out of the list", [&] { holder.RemoveComponentAtIndex(holder.GetComponentIndex(detached)); }},
        {"a child game object destroyed", [&] { DestroyObjectHighLevel(&child, false); }},
    };
    for (const Change& change : changes)
    {
        const uint64_t before = GetComponentListVersion();
        change.run();
        EXPECT_NE(GetComponentListVersion(), before) << change.name;
    }
    ASSERT_NE(receiver, nullptr);

    // Deleting a component that no list holds any more moves it as well.
    const uint64_t before = GetComponentListVersion();
    DestroySingleObject(detached);
    EXPECT_NE(GetComponentListVersion(), before);

    // Looking components up changes nothing.
    const uint64_t quiet = GetComponentListVersion();
    EXPECT_NE(holder.QueryTransform(), nullptr);
    EXPECT_EQ(holder.GetComponentPtrAtIndex(0), holder.QueryComponentDerivedFrom(kComponentClassID));
    EXPECT_EQ(GetComponentListVersion(), quiet);
}
