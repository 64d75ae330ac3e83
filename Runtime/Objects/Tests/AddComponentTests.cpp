/*
 * Checks how components are added to game objects: the rule tables per class, the order in which
 * requirements go in, the exact refusal messages and the extra rules of script classes. The base
 * fixture starts the object model and destroys the game objects listed in m_Created after each
 * test. The script fixture adds a fake scripting bridge on top, which answers from plain records
 * that a test fills in and may change between calls. Results are mostly read back as the list of
 * class IDs on the game object, where order counts as well as presence.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ComponentRequirements.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptComponentSupport.h"
#include "Runtime/Objects/Tests/ObjectModelTestEnvironment.h"

namespace addcomponenttests_detail
{
}
using namespace addcomponenttests_detail;

namespace addcomponenttests_detail
{
// Lists the class IDs in slot order and keeps repeats, so one comparison covers presence, order
// and number.
std::vector<int> ClassesOf(const GameObject& gameObject)
{
    std::vector<int> classes;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        classes.push_back(gameObject.GetComponentClassIDAtIndex(i));
    return classes;
}


// TearDown destroys just what is in m_Created. Bare enters its objects there; a test that gets a
// game object in another way has to add it itself.
class AddComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { StartObjectModelForTests(); }
    void TearDown() override
    {
        for (GameObject* gameObject : m_Created)
            DestroyTestGameObject(*gameObject);
    }

    // The object starts without components, not even a Transform, and the expected class lists
    // rely on that.
    GameObject& Bare(const char* name = "Target")
    {
        GameObject& gameObject = NewTestGameObject(name);
        m_Created.push_back(&gameObject);
        return gameObject;
    }

    std::vector<GameObject*> m_Created;
};
}

TEST_F(AddComponentTest, RuleTablesFollowTheClassHierarchy)
{
    // Row "Renderer requires Transform" reaches every renderer class.
    EXPECT_EQ(GetRequiredComponentClasses(kMeshRendererClassID), std::vector<int>{kTransformClassID});
    // Vectors are compared element by element, so these checks also fix the order: the Transform
    // is listed before the more specific requirement.
    EXPECT_EQ(GetRequiredComponentClasses(kTextMeshClassID),
              (std::vector<int>{kTransformClassID, kMeshRendererClassID}));
    EXPECT_EQ(GetRequiredComponentClasses(kHingeJoint2DClassID),
              (std::vector<int>{kTransformClassID, kRigidbody2DClassID}));
    EXPECT_TRUE(GetRequiredComponentClasses(kGameObjectClassID).empty());
    EXPECT_EQ(GetConflictingComponentClasses(kBoxColliderClassID),
              (std::vector<int>{kRigidbody2DClassID, kCollider2DClassID, kJoint2DClassID}));
    EXPECT_TRUE(AllowsMultipleComponents(kBoxColliderClassID));
    EXPECT_FALSE(AllowsMultipleComponents(kColliderClassID)); // no derivation
    EXPECT_FALSE(AllowsMultipleComponents(kRigidbodyClassID));
}

TEST_F(AddComponentTest, RequirementsAreAddedFirstDeepestFirst)
{
    // The expected lists give the slot order after one request on a bare object. FlareLayer needs
    // a Camera, which in turn needs a Transform, so the Transform goes in first and the requested
    // class last.
    struct Case
    {
        int requested;
        std::vector<int> expected;
    } cases[] = {
        {kMeshRendererClassID, {kTransformClassID, kMeshRendererClassID}},
        {kTextMeshClassID, {kTransformClassID, kMeshRendererClassID, kTextMeshClassID}},
        {kHingeJointClassID, {kTransformClassID, kRigidbodyClassID, kHingeJointClassID}},
        {kFlareLayerClassID, {kTransformClassID, kCameraClassID, kFlareLayerClassID}},
    };
    for (const Case& c : cases)
    {
        GameObject& gameObject = Bare();
        std::string error;
        Component* added = AddComponent(gameObject, c.requested, nullptr, &error);
        // ASSERT rather than EXPECT, because the next line dereferences the pointer; the streamed
        // error text shows why the request was refused.
        ASSERT_NE(added, nullptr) << error;
        EXPECT_EQ(added->GetClassIDVirtual(), c.requested);
        EXPECT_EQ(ClassesOf(gameObject), c.expected) << Object::ClassIDToString(c.requested);
        EXPECT_TRUE(error.empty());
    }
}

TEST_F(AddComponentTest, RefusalsLeaveTheGameObjectUnchanged)
{
    // The crate holds a collider for the conflict case and a rigidbody for the repeat case. Both
    // have to be there before the table runs.
    GameObject& physics3D = Bare("Crate");
    ASSERT_NE(AddComponent(physics3D, kBoxColliderClassID, nullptr, nullptr), nullptr);
    ASSERT_NE(AddComponent(physics3D, kRigidbodyClassID, nullptr, nullptr), nullptr);

    // Each row meets a different rule: a conflict, a repeat, an abstract class, a class that is no
    // component, and a requirement with two alternatives. In the last row neither alternative is
    // added on the caller's behalf; the message asks for one of them.
    struct Case
    {
        int requested;
        const char* message;
    } cases[] = {
        {kRigidbody2DClassID, "Can't add component 'Rigidbody2D' to Crate because it conflicts with the existing "
                              "'BoxCollider' derived component!"},
        {kRigidbodyClassID, "Can't add component 'Rigidbody' to Crate because such a component is already added to "
                            "the game object!"},
        {kRendererClassID, "Cannot add component of type 'Renderer' because it is abstract. Add component of type "
                           "that is derived from 'Renderer' instead."},
        {kMaterialClassID, "Can't add component because 'Material' is not derived from Component."},
        {kAudioLowPassFilterClassID, "Adding component failed. Add required component of type 'AudioListener' or "
                                     "'AudioSource' to the game object 'Crate' first."},
    };
    for (const Case& c : cases)
    {
        // Taken before each request, so a requirement that was added ahead of the refusal would
        // show up as a difference.
        std::vector<int> before = ClassesOf(physics3D);
        std::string error;
        EXPECT_EQ(AddComponent(physics3D, c.requested, nullptr, &error), nullptr);
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(ClassesOf(physics3D), before);
        EXPECT_EQ(AddComponent(physics3D, c.requested, nullptr, nullptr), nullptr); // no error output needed
    }

    // Colliders may occur more than once.
    EXPECT_NE(AddComponent(physics3D, kBoxColliderClassID, nullptr, nullptr), nullptr);
}

TEST_F(AddComponentTest, GeneratedPrefabsAndSecondTransformsAreRefused)
{
    GameObject& prefab = Bare("Prefab");
    // The object has to be persistent and carry these hide flags before the request, which is then
    // refused with the generated prefab message.
    prefab.SetIsPersistent(true);
    prefab.SetHideFlags(8);
    std::string error;
    EXPECT_EQ(AddComponent(prefab, kMeshFilterClassID, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component 'MeshFilter' to Prefab because the game object is a generated prefab and "
                     "can only be modified through an AssetPostprocessor.");
    // Makes the object non-persistent again before TearDown destroys it.
    prefab.SetIsPersistent(false);

    GameObject& gameObject = Bare();
    // AddSingleComponent skips the rule checks, so the two refusals below come from the adding
    // step itself: one for a second Transform, one for a class that can't be produced.
    ASSERT_NE(AddSingleComponent(gameObject, kTransformClassID, nullptr, nullptr, nullptr), nullptr);
    // The error string still holds the prefab message here, so the exact comparison also shows
    // that a new refusal replaces the text instead of appending to it.
    EXPECT_EQ(AddSingleComponent(gameObject, kTransformClassID, nullptr, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add a Transform component because one is already added.");
    EXPECT_EQ(AddSingleComponent(gameObject, kBehaviourClassID, nullptr, nullptr, &error), nullptr);
    EXPECT_EQ(error, "Can't add component because the component 'Behaviour' can't be produced.");
}

TEST_F(AddComponentTest, ARectTransformReplacesThePlainTransform)
{
    GameObject& gameObject = Bare();
    // Adding the MeshFilter brings a plain Transform into slot 0. The RectTransform then takes
    // over that slot rather than going to the end, which gives {RectTransform, MeshFilter}.
    AddComponent(gameObject, kMeshFilterClassID, nullptr, nullptr);
    Component* rect = AddComponent(gameObject, kRectTransformClassID, nullptr, nullptr);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(ClassesOf(gameObject), (std::vector<int>{kRectTransformClassID, kMeshFilterClassID}));
    // A RectTransform counts as a Transform.
    std::string error;
    EXPECT_EQ(AddComponent(gameObject, kTransformClassID, nullptr, &error), nullptr);
    EXPECT_NE(error.find("such a component is already added"), std::string::npos);

    // Without the rule checks a second RectTransform is merged into the first
    // and destroyed, so it is not handed back (nor awoken).
    EXPECT_EQ(AddSingleComponent(gameObject, kRectTransformClassID, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(ClassesOf(gameObject), (std::vector<int>{kRectTransformClassID, kMeshFilterClassID}));
    // The class list can't tell which of two RectTransforms survived, so the pointer is compared
    // with the first one.
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(0), rect);
}

TEST_F(AddComponentTest, ByNameAcceptsTheEnginePrefixAndReportsUnknownNames)
{
    GameObject& gameObject = Bare();
    std::string error;
    // The namespace prefix is accepted in front of an engine class name, and the requirements
    // apply as for a class ID: the final list of this test starts with Transform and Camera.
    Component* camera = AddComponentByName(gameObject, "ZelvoEngine.Camera", &error);
    ASSERT_NE(camera, nullptr) << error;
    EXPECT_EQ(camera->GetClassIDVirtual(), kCameraClassID);
    EXPECT_EQ(AddComponentByName(gameObject, "Spaceship", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because class 'Spaceship' doesn't exist!");
    EXPECT_EQ(AddComponentByName(gameObject, "Material", &error), nullptr);
    EXPECT_EQ(error, "Can't add component because 'Material' is not derived from Component.");

    // The capture has to exist before the call, since this function takes no error output and the
    // refusal can only be seen in the log.
    LogMessageCapture log;
    // The list isn't worked through to its end: MeshFilter is added, the unknown name is logged,
    // and MeshRenderer, which stands after the null entry, is left out.
    AddComponentsByNames(gameObject, {"MeshFilter", "Spaceship", nullptr, "MeshRenderer"});
    EXPECT_TRUE(log.Contains("Can't add component because class 'Spaceship' doesn't exist!"));
    EXPECT_EQ(ClassesOf(gameObject), (std::vector<int>{kTransformClassID, kCameraClassID, kMeshFilterClassID}));
}

TEST_F(AddComponentTest, CreatedGameObjectsAreActiveWithTheirComponents)
{
    GameObject& created = CreateGameObjectWithComponents("Made", {"MeshRenderer"});
    // These functions create the game object themselves, bypassing Bare, so it is listed by hand
    // for TearDown to destroy.
    m_Created.push_back(&created);
    EXPECT_LT(created.GetInstanceID(), 0);
    EXPECT_STREQ(created.GetName(), "Made");
    EXPECT_TRUE(created.IsActiveInHierarchy());
    EXPECT_EQ(ClassesOf(created), (std::vector<int>{kTransformClassID, kMeshRendererClassID}));

    GameObject& hidden = CreateGameObjectWithHideFlags("Hidden", false, 1, {"MeshFilter"});
    m_Created.push_back(&hidden);
    EXPECT_FALSE(hidden.IsActive());
    EXPECT_EQ(hidden.GetHideFlags(), 1);
    // Index 0 is the Transform that MeshFilter requires, so index 1 is the MeshFilter; the hide
    // flags of the game object are passed on to it.
    EXPECT_EQ(hidden.GetComponentPtrAtIndex(1)->GetHideFlags(), 1);
}

// ---- script components ----

namespace addcomponenttests_detail
{
// One record per script class, holding the answers the fake bridge gives about it. The defaults
// describe a valid, unrestricted class, and a test changes only what it is about. The fields are
// read at the time of each call, so later changes take effect.
struct FakeScriptClass
{
    std::string name;
    std::string nameSpace;
    FakeScriptClass* parent = nullptr;
    int status = 0;
    bool editorScript = false;
    bool hasScriptObject = true;
    FakeScriptClass* disallowMultiple = nullptr;
    std::vector<FakeScriptClass*> required;
    Object* scriptObject = nullptr;
};

// Script classes and their script objects, as the scripting bridge would answer.
// ScriptingClass is opaque to the object model: the fake hands out its own records.
FakeScriptClass* Fake(ScriptingClass* scriptClass)
{
    return reinterpret_cast<FakeScriptClass*>(scriptClass);
}
// The inverse of Fake. The handle is only carried around and cast back, never used as a real
// ScriptingClass. Null stays null in both directions, which the unset disallowMultiple and null
// requirements depend on.
ScriptingClass* Handle(FakeScriptClass* scriptClass)
{
    return reinterpret_cast<ScriptingClass*>(scriptClass);
}

// Answers each question from the maps and records below. Script() fills classOfScript and classes,
// a test fills engineClasses by hand, and SetScript fills classOfComponent while components are
// being added.
class FakeScriptSupport : public ScriptComponentSupport
{
public:
    std::map<Object*, FakeScriptClass*> classOfScript;
    std::map<Component*, FakeScriptClass*> classOfComponent;
    std::vector<FakeScriptClass*> classes;
    std::map<int, FakeScriptClass*> engineClasses;

    // hasScriptObject hides the script object without removing it: Script() creates one for every
    // class, and TearDown still deletes it through classOfScript.
    Object* FindScriptObjectOfClass(ScriptingClass* scriptClass) override
    {
        return Fake(scriptClass)->hasScriptObject ? Fake(scriptClass)->scriptObject : nullptr;
    }
    Object* FindScriptObjectByClassName(const char* className) override
    {
        for (FakeScriptClass* scriptClass : classes)
            if (scriptClass->name == className && scriptClass->hasScriptObject)
                return scriptClass->scriptObject;
        return nullptr;
    }
    // The script object must come from Script(), as the three methods after this one use its
    // record without a null check.
    ScriptingClass* GetScriptObjectClass(Object* script) override { return Handle(classOfScript[script]); }
    int GetScriptTypeStatus(Object* script) override { return classOfScript[script]->status; }
    bool IsEditorScript(Object* script) override { return classOfScript[script]->editorScript; }
    std::string GetScriptObjectName(Object* script) override { return classOfScript[script]->name; }
    ScriptingClass* GetComponentScriptClass(Component& component) override
    {
        // Uses find instead of the index operator, so asking about an engine component answers
        // null and leaves no empty entry behind.
        auto found = classOfComponent.find(&component);
        return found == classOfComponent.end() ? nullptr : Handle(found->second);
    }
    ScriptingClass* GetScriptingClassForClassID(int classID) override
    {
        auto found = engineClasses.find(classID);
        return found == engineClasses.end() ? nullptr : Handle(found->second);
    }
    bool IsSubclassOf(ScriptingClass* scriptClass, ScriptingClass* other) override
    {
        // The walk starts at the class itself, which makes a class its own subclass, and ends past
        // the topmost parent. With SpecialManager below Manager, the pair (SpecialManager,
        // Manager) gives true and the reverse gives false.
        for (FakeScriptClass* walk = Fake(scriptClass); walk != nullptr; walk = walk->parent)
            if (walk == Fake(other))
                return true;
        return false;
    }
    std::string GetClassName(ScriptingClass* scriptClass) override { return Fake(scriptClass)->name; }
    std::string GetClassNamespace(ScriptingClass* scriptClass) override { return Fake(scriptClass)->nameSpace; }
    ScriptingClass* GetDisallowMultipleClass(ScriptingClass* scriptClass) override
    {
        return Handle(Fake(scriptClass)->disallowMultiple);
    }
    std::vector<ScriptingClass*> GetRequiredComponentTypes(ScriptingClass* scriptClass) override
    {
        std::vector<ScriptingClass*> handles;
        for (FakeScriptClass* required : Fake(scriptClass)->required)
            handles.push_back(Handle(required));
        return handles;
    }
    // Only records which class the component got. No script code runs, so here the component can't
    // be destroyed by receiving its script.
    void SetScript(Component& component, Object*, ScriptingClass* scriptClass) override
    {
        classOfComponent[&component] = Fake(scriptClass);
    }
};

class ScriptComponentTest : public AddComponentTest
{
protected:
    void SetUp() override
    {
        AddComponentTest::SetUp();
        SetScriptComponentSupport(&m_Support);
    }
    // The order matters: the game objects go first, while the bridge is still installed. The
    // bridge is then withdrawn, because m_Support is a member and ends with the fixture. The
    // script objects are deleted last; they are no game objects and so aren't in m_Created.
    void TearDown() override
    {
        AddComponentTest::TearDown();
        SetScriptComponentSupport(nullptr);
        for (auto& [script, scriptClass] : m_Support.classOfScript)
            DeleteObject(script);
    }

    // Returns a reference that stays valid when more classes are added: the vector holds
    // unique_ptrs, so growing it moves the pointers and not the records. The maps, parents and
    // requirements also point at these records.
    FakeScriptClass& Script(const char* name, const char* nameSpace = "Game")
    {
        m_Classes.push_back(std::make_unique<FakeScriptClass>());
        FakeScriptClass& scriptClass = *m_Classes.back();
        scriptClass.name = name;
        scriptClass.nameSpace = nameSpace;
        // The fake uses this object only as a key that identifies the class, so a plain
        // EditorExtension serves as the script asset.
        scriptClass.scriptObject =
            Object::CreateByClassID(kEditorExtensionClassID, 0, kMemBaseObject, kCreateObjectDefault);
        m_Support.classOfScript[scriptClass.scriptObject] = &scriptClass;
        m_Support.classes.push_back(&scriptClass);
        return scriptClass;
    }

    FakeScriptSupport m_Support;
    std::vector<std::unique_ptr<FakeScriptClass>> m_Classes;
};
}

TEST_F(ScriptComponentTest, ScriptRequirementsAddEngineAndScriptComponents)
{
    FakeScriptClass& camera = Script("Camera", "ZELVOENGINE"); // namespace compared ignoring case
    camera.hasScriptObject = false;
    // Links the class record to the engine's Camera. Having no script object, it can be resolved
    // only through this entry, so the requirement adds an engine component instead of a script
    // component.
    m_Support.engineClasses[kCameraClassID] = &camera;
    FakeScriptClass& helper = Script("Helper");
    FakeScriptClass& unknown = Script("Unknown");
    unknown.hasScriptObject = false; // neither engine component nor script: skipped
    FakeScriptClass& player = Script("Player");
    // Worked through in order: the camera brings its Transform along, the helper becomes a script
    // component, the unknown class and the null are passed over, and the player itself comes last.
    // That makes four components.
    player.required = {&camera, &helper, &unknown, nullptr};

    GameObject& gameObject = Bare();
    std::string error;
    Component* added = AddComponentByName(gameObject, "Player", &error);
    ASSERT_NE(added, nullptr) << error;
    EXPECT_EQ(ClassesOf(gameObject), (std::vector<int>{kTransformClassID, kCameraClassID, kMonoBehaviourClassID,
                                                       kMonoBehaviourClassID}));
    // Both script components have the same class ID, so the class list can't tell them apart. The
    // entries made by SetScript show that slot 2 is the helper and the returned component the
    // player.
    EXPECT_EQ(m_Support.classOfComponent[gameObject.GetComponentPtrAtIndex(2)], &helper);
    EXPECT_EQ(m_Support.classOfComponent[added], &player);
    // Script components may occur more than once; the camera and the helper are already there.
    ASSERT_NE(AddComponent(gameObject, kMonoBehaviourClassID, Handle(&player), &error), nullptr);
    // Four from the first request plus one: the second player is new, while its requirements are
    // already met and aren't added again.
    EXPECT_EQ(gameObject.GetComponentCount(), 5);
}

TEST_F(ScriptComponentTest, InvalidScriptsAndSecondSingletonsAreRefused)
{
    // The status alone doesn't choose the message: -4 appears with and without the editor flag and
    // gives two different texts. The flag doesn't win everywhere either, since -3 keeps its file
    // name message with the flag set.
    struct Case
    {
        int status;
        bool editor;
        const char* message;
    } cases[] = {
        {-3, true, "Can't add script behaviour Bad. The scripts file name does not match the name of the class "
                   "defined in the script!"},
        {-4, true, "Can't add script behaviour Bad because it is an editor script. To attach a script it needs to be "
                   "outside the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Bad. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Bad. The script class can't be abstract!"},
        {-1, false, "Script Bad has not finished compilation yet. Please wait until compilation of the script has "
                    "finished and try again."},
        {-6, false, "Can't add script behaviour Bad. Generic MonoBehaviours are not supported!"},
        {-9, false, "Can't add script behaviour Bad. The script needs to derive from MonoBehaviour!"},
    };
    FakeScriptClass& bad = Script("Bad");
    GameObject& gameObject = Bare("Holder");
    for (const Case& c : cases)
    {
        // The same record is changed for each row, which works because the fake reads it during
        // the call.
        bad.status = c.status;
        bad.editorScript = c.editor;
        std::string error;
        EXPECT_EQ(AddComponent(gameObject, kMonoBehaviourClassID, Handle(&bad), &error), nullptr);
        EXPECT_EQ(error, c.message);
        // The count stays at 0 in every row, so the refusal comes before anything is added, a
        // Transform included.
        EXPECT_EQ(gameObject.GetComponentCount(), 0);
    }

    // disallowMultiple names the class that carries the mark, not the class being asked about.
    // Manager and SpecialManager both point at Manager, so either one blocks the other.
    FakeScriptClass& manager = Script("Manager");
    manager.disallowMultiple = &manager;
    FakeScriptClass& special = Script("SpecialManager");
    special.parent = &manager;
    special.disallowMultiple = &manager;
    ASSERT_NE(AddComponent(gameObject, kMonoBehaviourClassID, Handle(&special), nullptr), nullptr);
    std::string error;
    // The first line names the requested class and then the one already present. The second line
    // appears because the existing SpecialManager isn't the marked class itself, so the message
    // also says which class the limit belongs to.
    EXPECT_EQ(AddComponent(gameObject, kMonoBehaviourClassID, Handle(&manager), &error), nullptr);
    EXPECT_EQ(error, "Can't add 'Manager' to Holder because a 'SpecialManager' is already added to the game object!\n"
                     "A GameObject can only contain one 'Manager' component");
    EXPECT_EQ(AddComponent(gameObject, kMonoBehaviourClassID, Handle(&special), &error), nullptr);
    EXPECT_EQ(error, "Can't add 'SpecialManager' to Holder because a 'SpecialManager' is already added to the game "
                     "object!\nA GameObject can only contain one 'Manager' component");

    // The existing one is of the marked class itself: no second line.
    GameObject& plain = Bare("Plain");
    ASSERT_NE(AddComponent(plain, kMonoBehaviourClassID, Handle(&manager), nullptr), nullptr);
    EXPECT_EQ(AddComponent(plain, kMonoBehaviourClassID, Handle(&special), &error), nullptr);
    EXPECT_EQ(error, "Can't add 'SpecialManager' to Plain because a 'Manager' is already added to the game object!");
}
