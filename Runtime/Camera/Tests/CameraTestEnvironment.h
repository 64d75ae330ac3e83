#pragma once
// The engine as the camera tests need it: the object model and the scripting
// side with the camera and renderer classes, a renderer that draws nothing but
// has bounds, a component that records the culling messages its game object
// receives, script behaviours that react to them, and a fixture that gives each
// test a fresh camera manager, renderer scene and LOD group manager on a
// recording device.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Objects/NamedObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

class Camera;
class CameraCullOutput;
class GameObject;
class Transform;

namespace cameratest
{
enum
{
    kTestRendererClassID = 184,
    kMessageRecorderClassID = 185,
    kTestTextureClassID = 186,
};

inline constexpr const char* kCameraTestScripts = "CameraTestScripts.dll";

// What happened, in order: "<game object>.<message>" and "Render <game object>".
std::vector<std::string>& Events();

// A renderer whose local bounds are set by the test.
class TestRenderer : public Renderer
{
public:
    explicit TestRenderer(MemoryLabel label) : Renderer(kRendererTypeMesh, label) {}
    int GetClassIDVirtual() const override { return kTestRendererClassID; }
    void Render(int, const VertexChannelBinding&) override {}
    void UpdateLocalAABB() override { m_LocalBounds = localBounds; }

    AABB localBounds{Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)};
    int transformUpdates = 0;
};

// Records the culling, rendering and visibility messages of its game object; its message mask may
// ask for "OnWillRenderObject".
class MessageRecorder : public Component
{
public:
    explicit MessageRecorder(MemoryLabel label) : Component(label) {}
    int GetClassIDVirtual() const override { return kMessageRecorderClassID; }
    uint32_t ComputeMessageMask() const override { return wantsWillRenderObject ? 16u : 0u; }

    bool wantsWillRenderObject = false;
};

// Stands in for a render texture as a camera target.
class TestTexture : public NamedObject
{
public:
    explicit TestTexture(MemoryLabel label) : NamedObject(label) {}
    int GetClassIDVirtual() const override { return kTestTextureClassID; }
};

// Script behaviours. Each records its messages as events; the static switches make them
// destroy or disable things from inside the message.
class RenderObjectScript : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RenderObjectScript, ZelvoEngine::MonoBehaviour)
public:
    void OnRenderObject();
    static std::string s_DestroySelfOn;
};

class CameraScript : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CameraScript, ZelvoEngine::MonoBehaviour)
public:
    // Disables the camera of its game object from its "OnPreCull"; culls it again when asked.
    void OnPreCull();
    static bool s_DisableCamera;
    static bool s_CullAgain;
};

class RendererScript : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RendererScript, ZelvoEngine::MonoBehaviour)
public:
    void OnBecameVisible();
    void OnBecameInvisible();
    void OnWillRenderObject();
    // Destroys the renderer of its game object from that message.
    static std::string s_DestroyRendererOn;
    // When not 0, "OnWillRenderObject" moves its game object to this z.
    static float s_MoveToZ;
};

class CameraTest : public ::testing::Test
{
protected:
    CameraTest();
    ~CameraTest() override;

    // An active game object at the position, with a Transform.
    GameObject& Make(const char* name, const Vector3f& position = Vector3f(0, 0, 0));
    Camera& AddCamera(GameObject& gameObject);
    TestRenderer& AddRenderer(GameObject& gameObject, const Vector3f& extents = Vector3f(0.5f, 0.5f, 0.5f));
    MessageRecorder& AddRecorder(GameObject& gameObject, bool wantsWillRenderObject = false);
    managed::Object* AddScript(GameObject& gameObject, managed::Class* klass);
    static Transform& TransformOf(GameObject& gameObject);
    // A camera at the position looking down +z with a 100 x 100 window.
    Camera& MakeCamera(const char* name, const Vector3f& position = Vector3f(0, 0, 0));
    // A camera loaded with the depth, so that the camera manager sorts it in.
    Camera& MakeAtDepth(const char* name, float depth);
    // One frame as the player loop runs it.
    void Frame();
    // The renderers' game objects whose entries a culling of the camera gives.
    std::vector<std::string> CulledNames(Camera& camera);
    static std::vector<std::string> NamesOf(const CameraCullOutput& output);

    RecordingGfxDevice m_Device;
    LogMessageCapture m_Log;
    std::vector<int> m_Made;
};
}  // namespace cameratest
