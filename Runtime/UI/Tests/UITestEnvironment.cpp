/*
 * Provides what the UI tests stand on: a one-time start of the engine classes they need, a
 * component that writes received messages into a shared list, and helpers that build and destroy
 * test objects. UITest::SetUp triggers the start on the first test and resets the screen size and
 * the list before each one. Each object made through Create is remembered by ID, and TearDown uses
 * those IDs to destroy whatever is left.
 */
#include "Runtime/UI/Tests/UITestEnvironment.h"

#include <cstdio>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UICanvasModule.h"

namespace uitestenvironment_detail
{
// Handles each message the recorder class is registered for and appends one line, the object's
// name and the message's name. For transform changes the flags take the place of the message name,
// as in "UI:flags=41".
void Record(Object* receiver, int messageIndex, MessageData& data)
{
    GameObject* gameObject = static_cast<Component*>(receiver)->GetGameObjectPtr();
    std::string text = std::string(gameObject->GetName()) + ":";
    std::string name = GetMessageHandlerTable().MessageIDToName(messageIndex);
    if (name == "OnTransformChanged")
    {
        // Large enough for the longest text: six characters of "flags=", eight hexadecimal digits
        // and the terminator make 15.
        char flags[16];
        std::snprintf(flags, sizeof(flags), "flags=%x", data.GetInt());
        text += flags;
    }
    else
    {
        text += name;
    }
    UIMessageRecorder::Received().push_back(text);
}

void RegisterRecorderClass()
{
    Object::RegisterClass(kUIMessageRecorderClassID, kComponentClassID, "UIMessageRecorder",
                          sizeof(UIMessageRecorder), ProduceObject<UIMessageRecorder>, false);
}

// Runs as the class's init callback, which StartUIForTests calls between creating the message
// table and building it. All four messages share one handler, which tells them apart by index.
void InitializeRecorderClass()
{
    for (const ComponentMessage* message : {&kOnTransformChanged, &kOnRectTransformDimensionsChange,
                                            &kOnRectTransformRemoved, &kOnCanvasHierarchyChanged})
        RegisterMessageHandler(kUIMessageRecorderClassID, *message, Record, message->parameterKind);
}

// Puts the test's own component under the ID and name of the sprite renderer, so adding
// "SpriteRenderer" by name creates one whose sprite a test can set.
void RegisterSpriteRendererClass()
{
    Object::RegisterClass(kSpriteRendererClassID, kComponentClassID, "SpriteRenderer", sizeof(UITestSpriteRenderer),
                          ProduceObject<UITestSpriteRenderer>, false);
}

// Installed as the hook through which rect transforms ask a renderer for its sprite. The cast
// relies on the registration above.
Sprite* SpriteOfTestRenderer(Component& renderer)
{
    return static_cast<UITestSpriteRenderer&>(renderer).sprite;
}
}

using namespace uitestenvironment_detail;

// One list for all recorders, which keeps the order of messages across objects. It is created on
// first use and handed out by reference, so tests can clear it.
std::vector<std::string>& UIMessageRecorder::Received()
{
    static std::vector<std::string> received;
    return received;
}

void StartUIForTests()
{
    // The class tables belong to the whole process, so the start must happen once however many
    // tests run.
    static bool started = false;
    if (started)
        return;
    started = true;
    SetMainThreadID();
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    // As the player does: the canvas module's class callback enters the four canvas classes.
    GetUICanvasEngineModule().registerClasses();
    RegisterSpriteClass();
    RegisterMeshClass();
    RegisterTextureClasses();
    RegisterTextAssetClass();
    RegisterShaderAndMaterialClasses();
    // The camera alone: no camera manager, whose window rectangle would move the overlay viewport.
    RegisterCameraClass();
    // These two only enter callbacks; the classes themselves are registered when
    // CallClassRegisterCallbacks runs below, so both lines must stay above it.
    RegisterClassCallbacks(kUIMessageRecorderClassID, RegisterRecorderClass, InitializeRecorderClass, nullptr,
                           nullptr);
    RegisterClassCallbacks(kSpriteRendererClassID, RegisterSpriteRendererClass, nullptr, nullptr, nullptr);
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    // The order matters from here on: the table must exist before the init callbacks add their
    // handlers to it, and it is built once they all have.
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    SetRectTransformSpriteOfRenderer(SpriteOfTestRenderer);
    InitScreenManager();
}

void UITest::SetUp()
{
    StartUIForTests();
    // Set anew for every test, since a test may change the screen size and many expected values
    // are worked out from 1024 by 768.
    GetShellScreenState().currentWidth = 1024;
    GetShellScreenState().currentHeight = 768;
    UIMessageRecorder::Received().clear();
    m_Log.Clear();
}

void UITest::TearDown()
{
    // IDs are kept instead of pointers, because a test, or an earlier turn of this loop, may
    // already have destroyed the object. Its ID then finds nothing and is skipped.
    for (int instanceID : m_GameObjects)
        if (Object* object = Object::IDToPointer(instanceID))
        {
            GameObject& gameObject = *static_cast<GameObject*>(object);
            Transform* transform = static_cast<Transform*>(gameObject.QueryTransform());
            // Only roots are destroyed here; children go with their hierarchy. A child whose
            // parent is not in the list is therefore left to whoever owns that parent.
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyGameObjectHierarchy(gameObject);
        }
    m_GameObjects.clear();
}

GameObject& UITest::Create(const char* name, const char* transformClass, Transform* parent, bool recorder)
{
    GameObject& gameObject = CreateGameObjectWithComponents(name, {transformClass});
    // Added before the parent is set, so the recorder is already there for messages sent by the
    // reparenting. Tests that count messages clear the list afterwards.
    if (recorder)
        AddComponentByName(gameObject, "UIMessageRecorder", nullptr);
    // Keeps the local values, so a new child has its default placement relative to the parent.
    if (parent != nullptr)
        TransformOf(gameObject).SetParent(parent, Transform::kLocalPositionStays);
    m_GameObjects.push_back(gameObject.GetInstanceID());
    return gameObject;
}

GameObject& UITest::CreateRect(const char* name, Transform* parent, bool recorder)
{
    return Create(name, "RectTransform", parent, recorder);
}

GameObject& UITest::CreatePlain(const char* name, Transform* parent, bool recorder)
{
    return Create(name, "Transform", parent, recorder);
}

// Expects an object made with a RectTransform, as by CreateRect: the result is dereferenced
// without a check, so an object from CreatePlain does not belong here.
RectTransform& UITest::RectOf(GameObject& gameObject)
{
    return *static_cast<RectTransform*>(gameObject.QueryComponentExactClass(kRectTransformClassID));
}

Transform& UITest::TransformOf(GameObject& gameObject)
{
    return *static_cast<Transform*>(gameObject.QueryTransform());
}

// Returns an enabled canvas on a new object with a rect transform. The mode passed is the canvas's
// own; under a parent canvas it may report another.
Canvas& UITest::CreateCanvas(const char* name, int renderMode, Transform* parent)
{
    GameObject& gameObject = CreateRect(name, parent);
    Canvas& canvas = *static_cast<Canvas*>(AddComponentByName(gameObject, "Canvas", nullptr));
    // Switched off and on so that the mode decides its place in the lists.
    canvas.SetEnabled(false);
    canvas.SetRenderMode(renderMode);
    canvas.SetEnabled(true);
    return canvas;
}

CanvasRenderer& UITest::CreateRenderer(const char* name, Transform* parent, int materialID, int textureID)
{
    GameObject& gameObject = CreateRect(name, parent);
    CanvasRenderer& renderer = *static_cast<CanvasRenderer*>(AddComponentByName(gameObject, "CanvasRenderer", nullptr));
    renderer.SetMaterialIDs(materialID, textureID);
    // Read after the object has its parent, so the quad covers the rect as it stands. By default
    // that is 100 by 100 from (-50, -50).
    Rectf r = RectOf(gameObject).GetRect();
    SetQuad(renderer, r.x, r.y, r.width, r.height);
    return renderer;
}

// Gives the renderer one white, opaque quad in its local plane, with (x, y) as the lower left
// corner. The corners run lower left, upper left, upper right, lower right.
void UITest::SetQuad(CanvasRenderer& renderer, float x, float y, float width, float height)
{
    UIVertex quad[4];
    const Vector3f corners[4] = {Vector3f(x, y, 0), Vector3f(x, y + height, 0), Vector3f(x + width, y + height, 0),
                                 Vector3f(x + width, y, 0)};
    for (int i = 0; i < 4; ++i)
    {
        // Starts from the default vertex, so the fields not set below have known values.
        quad[i] = UIVertex();
        quad[i].position = corners[i];
        quad[i].color = ColorRGBA32(255, 255, 255, 255);
    }
    renderer.SetVertices(quad, 4);
}

// Adds the group to an existing object, which needs no tracking of its own because it was recorded
// when created.
CanvasGroup& UITest::AddGroup(GameObject& gameObject, float alpha)
{
    CanvasGroup& group = *static_cast<CanvasGroup*>(AddComponentByName(gameObject, "CanvasGroup", nullptr));
    group.SetAlpha(alpha);
    return group;
}

RectTransform& UITest::RectOf(Component& component)
{
    return RectOf(component.GetGameObject());
}
