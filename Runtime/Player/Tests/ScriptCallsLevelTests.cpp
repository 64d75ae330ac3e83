// A compiled level whose script-level behaviours, written over the script API, run game logic through
// the engine's internal calls:
// finding by path, adding, listing, messages, clones, destruction, moving, re-parenting and coroutines. The
// checks read the engine's own objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/Tests/PlayerTestHarness.h"
#include "Runtime/Player/Tests/ScriptProbes.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ScriptApiCore.h"
#include "ScriptApi/Core/Transform.h"

using namespace playertest;

namespace scriptcallsleveltests_detail
{
using ObjectRef = managed::Ref<managed::Object>;
using StringRef = managed::Ref<managed::String>;

// Application has no script-level class yet: its calls are declared as its wrapper will declare them.
const InternalCall<ObjectRef(managed::String*, int32_t, bool, bool)> s_LoadLevelAsync(
    "ZelvoEngine.Application::LoadLevelAsync(System.String,System.Int32,System.Boolean,System.Boolean)");
const InternalCall<void()> s_Quit("ZelvoEngine.Application::Quit()");

StringRef Text(const char* text)
{
    return CreateScriptingString(text);
}

// Runs the level's logic once, from Start; records what script code saw as "Director.<fact>".
class Director : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Director, ZelvoEngine::MonoBehaviour)
public:
    void Start();
    void Hit(ObjectRef value);
    managed::IEnumerator Tick();

    static int s_Ticks;
};
int Director::s_Ticks = 0;

void Director::Hit(ObjectRef value)
{
    Record("Hit:" + ScriptingStringToCpp(value.Get()));
}

managed::IEnumerator Director::Tick()
{
    for (;;)
    {
        ++s_Ticks;
        co_yield ObjectRef();
    }
}

void Director::Start()
{
    namespace ze = ZelvoEngine;
    managed::Ref<ze::GameObject> crate = ze::GameObject::Find(Text("World/Crate"));
    managed::Ref<ze::GameObject> shelf = ze::GameObject::Find(Text("/Shelf"));
    managed::Ref<ze::GameObject> hero = ze::GameObject::Find(Text("Hero"));
    Record("found:" + crate->get_name()->ToUtf8() + "," + shelf->get_name()->ToUtf8() + "," + hero->get_name()->ToUtf8());

    // Move, turn and re-parent the crate onto the shelf, keeping its world position.
    managed::Ref<ze::Transform> crateTransform = crate->get_transform();
    crateTransform->set_position(ze::Vector3(1, 2, 3));
    crateTransform->set_localEulerAngles(ze::Vector3(0, 90, 0));
    crateTransform->SetParent(shelf->get_transform(), true);

    // Add a script by name and find it again by type.
    managed::Ref<ze::GameObject> world = ze::GameObject::Find(Text("World"));
    world->AddComponent(Text("CountingProbe"));
    Record(std::string("added:") + (world->GetComponent<CountingProbe>().IsNull() ? "no" : "yes"));

    // Messages: down from the shelf (this director lives there too), and upwards from this component.
    shelf->BroadcastMessage(Text("Hit"), Text("down"));
    SendMessageUpwards(Text("Hit"), Text("up"));

    // A clone at a place of its own, destroyed after a delay; another object destroyed at once.
    managed::Ref<ze::Object> clone = ze::Object::Instantiate(ze::GameObject::Find(Text("Bullet")).Get(), ze::Vector3(10, 0, 0),
                                                     ze::Quaternion(0, 0, 0, 1));
    Record("clone:" + clone->get_name()->ToUtf8());
    ze::Object::Destroy(clone.Get(), 0.1f);
    managed::Ref<ze::GameObject> doomed = ze::GameObject::Find(Text("Doomed"));
    ze::Object::DestroyImmediate(doomed.Get());
    Record(std::string("doomedIsNull:") + (ze::Object::op_Equality(doomed.Get(), nullptr) ? "yes" : "no"));

    managed::Ref<ze::Transform> grip = crateTransform->Find(Text("../Crate/Grip"));
    Record(std::string("grip:") + (ze::Object::op_Implicit(grip.Get()) ? "found" : "missing"));

    StartCoroutine(Text("Tick"));

    ObjectRef load = s_LoadLevelAsync(Text("Nowhere").Get(), -1, false, false);
    Record(std::string("load:") + (load.IsNull() ? "null" : "operation"));
    s_Quit();
}
}  // namespace scriptcallsleveltests_detail

MANAGED_REGISTER(scriptcallsleveltests_detail::Director, playertest::kTestScriptAssembly, "", "Director")
{
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Hit);
    MANAGED_METHOD(Tick);
}

namespace scriptcallsleveltests_detail
{
std::string Scene()
{
    return R"({"mainData": {"objects": [)" + GlobalManagerObjects() + R"(,
        {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll", "PlayerTestScripts.dll"],
            "m_Scripts": [{"ref": "director"}, {"ref": "counting"}]}},
        {"class": "MonoScript", "id": "director", "fields": {"m_Name": "Director", "m_ClassName": "Director",
                                                             "m_AssemblyName": "PlayerTestScripts.dll"}},
        {"class": "MonoScript", "id": "counting", "fields": {"m_Name": "CountingProbe", "m_ClassName": "CountingProbe",
                                                             "m_AssemblyName": "PlayerTestScripts.dll"}}],
        "gameObjects": [
          {"name": "World", "children": [{"name": "Crate", "children": [{"name": "Grip"}]}]},
          {"name": "Shelf", "components": [{"class": "Transform", "fields": {"m_LocalPosition": [0, 1, 0]}},
                                          {"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "director"}}}],
           "children": [{"name": "Board", "components": [{"class": "MonoBehaviour",
                                                          "fields": {"m_Script": {"ref": "director"}, "m_Enabled": 0}}]}]},
          {"name": "Hero"},
          {"name": "Bullet"},
          {"name": "Doomed"}]}})";
}

GameObject* FindGameObject(const std::string& name)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kGameObjectClassID, &objects, false);
    for (Object* object : objects)
        if (name == object->GetName())
            return static_cast<GameObject*>(object);
    return nullptr;
}

Transform& TransformOf(GameObject* gameObject)
{
    return *static_cast<Transform*>(gameObject->QueryTransform());
}

class ScriptCallsLevelTest : public PlayerTest
{
protected:
    ScriptCallsLevelTest()
    {
        Director::StaticClass();
        Director::s_Ticks = 0;
        SetScriptAssemblyLoader("ZelvoEngine.dll", &OpenEngineAssembly);
        SetScriptAssemblyLoader(kTestScriptAssembly, &OpenTestScriptAssembly);
    }
    ~ScriptCallsLevelTest() override
    {
        if (HasFailure())
            for (const std::string& message : m_Log.Messages())
                std::printf("log: %s\n", message.c_str());
        if (m_Started)
            ShutDown();
        SetScriptAssemblyLoader("ZelvoEngine.dll", nullptr);
        SetScriptAssemblyLoader(kTestScriptAssembly, nullptr);
    }
};

TEST_F(ScriptCallsLevelTest, ScriptBehavioursDriveTheLevelThroughTheEngineCalls)
{
    CompileDataFolder(Scene());
    ASSERT_TRUE(StartPlayer());
    RunFrames(1);

    EXPECT_EQ(EventsStartingWith("found:"), std::vector<std::string>{"found:Crate,Shelf,Hero"});
    // The crate sits on the shelf, where the script put it in the world.
    GameObject* crate = FindGameObject("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(TransformOf(crate).GetParent(), &TransformOf(FindGameObject("Shelf")));
    Vector3f world = TransformOf(crate).GetPosition();
    EXPECT_NEAR(world.x, 1.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    EXPECT_NEAR(world.z, 3.0f, 1e-5f);
    EXPECT_NEAR(TransformOf(crate).GetLocalPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(TransformOf(crate).GetRotation().y, std::sqrt(0.5f), 1e-5f);
    EXPECT_EQ(CountEvents("grip:found"), 1u);

    // The added script is on the world object.
    EXPECT_NE(FindGameObject("World")->QueryComponentExactClass(kMonoBehaviourClassID), nullptr);
    EXPECT_EQ(CountEvents("added:yes"), 1u);

    // The broadcast reached the shelf's director and the disabled one on the board (messages do not
    // look at the enabled flag); the upward message the shelf's director alone.
    EXPECT_EQ(CountEvents("Hit:down"), 2u);
    EXPECT_EQ(CountEvents("Hit:up"), 1u);

    // The clone exists until its delay has passed; the doomed object is gone and its proxy is null.
    EXPECT_EQ(CountEvents("clone:Bullet(Clone)"), 1u);
    GameObject* clone = FindGameObject("Bullet(Clone)");
    ASSERT_NE(clone, nullptr);
    EXPECT_NEAR(TransformOf(clone).GetPosition().x, 10.0f, 1e-5f);
    EXPECT_EQ(FindGameObject("Doomed"), nullptr);
    EXPECT_EQ(CountEvents("doomedIsNull:yes"), 1u);

    // An unknown level gives no operation and the build-settings error; a quit is requested of the shell.
    EXPECT_EQ(CountEvents("load:null"), 1u);
    EXPECT_TRUE(m_Log.Contains("Level 'Nowhere' (-1) couldn't be loaded because it has not been added to the build settings."));
    ASSERT_NE(GetInputManager(), nullptr);
    EXPECT_TRUE(GetInputManager()->GetQuitRequested());

    RunFrames(10, 0.02);
    EXPECT_EQ(FindGameObject("Bullet(Clone)"), nullptr);

    // The coroutine ticks once a frame until the script stops it by name.
    int ticks = Director::s_Ticks;
    EXPECT_GE(ticks, 10);
    GameObject* shelf = FindGameObject("Shelf");
    auto* director = ToMonoBehaviour(shelf->QueryComponentExactClass(kMonoBehaviourClassID));
    ASSERT_NE(director, nullptr);
    static_cast<Director*>(director->GetInstance())->StopCoroutine(Text("Tick"));
    RunFrames(3);
    EXPECT_EQ(Director::s_Ticks, ticks);
}
}  // namespace scriptcallsleveltests_detail
