// Builds canvas hierarchies from arbitrary input and runs canvas frames over them: canvases of
// every render mode (nested, with and without sorting override), groups with any alpha, stencil
// masks nested past eight bits, renderers on inactive objects, vertex arrays of any count up to
// well past 65,535 (not multiples of four, with not-a-number and huge positions), material and
// texture references, rect transform values and stored canvas and group bytes; between frames
// the hierarchy is re-parented, enabled, disabled and destroyed. Batches go to a counting sink.
// Any crash, sanitizer report, index past a mesh's vertices or batch without a mesh is a finding.

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchSink.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UICanvasModule.h"

namespace
{
// Drops the text it is handed, which keeps log output off the console during a run.
int Quiet(int, const char*, va_list)
{
    return 0;
}

// Runs once per process, under the flag in the entry point. Order matters: the classes are
// registered before the callbacks that act on the registry, and the message handler table is
// created before the init callbacks and built only after the post-init ones. A new component type
// for the scenes needs its registration ahead of CallClassRegisterCallbacks.
void Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterMeshClass();
    RegisterTextureClasses();
    RegisterUICanvasClasses();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
    CreateMessageHandlerTable();
    CallClassInitCallbacks();
    CallClassPostInitCallbacks();
    BuildMessageHandlerTable();
    InitScreenManager();
    // A fixed screen of 640 by 480, set after the screen manager exists, keeps the size from
    // depending on the machine.
    GetShellScreenState().currentWidth = 640;
    GetShellScreenState().currentHeight = 480;
}

// Every submitted batch names an existing submesh whose indices stay inside the mesh.
void CheckSubmission(const CanvasBatchSubmission& submission)
{
    // The null test has to come first, since the second operand reads through the mesh.
    if (submission.mesh == nullptr || submission.submesh >= submission.mesh->GetSubMeshCount())
        std::abort();
    const SubMesh& subMesh = submission.mesh->GetSubMesh(submission.submesh);
    // The end of the range is exclusive: first vertex 4 with 4 vertices passes on a mesh of 8, and
    // first vertex 5 with 4 aborts. A submesh without indices is exempt.
    if (subMesh.indexCount > 0 && subMesh.firstVertex + subMesh.vertexCount > submission.mesh->GetVertexCount())
        std::abort();
}

// A cursor over the fuzzer's bytes, which it borrows and does not own. m_Position stays at or
// below m_Size, so Remaining cannot wrap. Reading past the end is allowed and yields zeros, so a
// short input still describes a complete scene.
class Input
{
public:
    Input(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    size_t Remaining() const { return m_Size - m_Position; }
    uint8_t Byte() { return m_Position < m_Size ? m_Data[m_Position++] : 0; }
    uint16_t Word() { return uint16_t(Byte() | (Byte() << 8)); }
    // Takes the bits as they come, so not-a-number, infinities and huge values all occur. With
    // fewer than four bytes left, the others keep the zeros of the initial value.
    float Float()
    {
        float value = 0.0f;
        const size_t count = std::min(sizeof(value), Remaining());
        std::memcpy(&value, m_Data + m_Position, count);
        m_Position += count;
        return value;
    }
    // May return fewer bytes than asked for, down to none, once the input runs short.
    std::vector<uint8_t> Bytes(size_t count)
    {
        count = std::min(count, Remaining());
        std::vector<uint8_t> bytes(m_Data + m_Position, m_Data + m_Position + count);
        m_Position += count;
        return bytes;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// Holds IDs instead of pointers because objects are destroyed between frames while their entries
// stay in the list. Each use goes through Resolve and tests for null.
struct Scene
{
    std::vector<int> objects; // game object instance IDs, roots first
};

// The unchecked cast relies on the list holding nothing but game object IDs.
GameObject* Resolve(int instanceID)
{
    return static_cast<GameObject*>(Object::IDToPointer(instanceID));
}

// Passes a null object through as null, so callers need a single test. The exact class lookup is
// what justifies the cast to T.
template <class T>
T* ComponentOf(GameObject* gameObject)
{
    return gameObject != nullptr ? static_cast<T*>(gameObject->QueryComponentExactClass(T::kClassID)) : nullptr;
}

void SetVertices(Input& input, CanvasRenderer& renderer)
{
    // The large counts sit around 16-bit index limits: 65535 is the highest 16-bit value, and
    // 16384 quads of four vertices make 65536. One byte picks the entry modulo 12, so 255 selects
    // index 3, a count of 4.
    static const int kCounts[] = {0, 1, 3, 4, 6, 8, 400, 16383, 16384, 65535, 65536, 70001};
    int count = kCounts[input.Byte() % (sizeof(kCounts) / sizeof(kCounts[0]))];
    std::vector<UIVertex> vertices(static_cast<size_t>(count));
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        UIVertex& v = vertices[i];
        v = UIVertex();
        // Only the first eight vertices take a position from the input, while every vertex takes a
        // colour byte. A count of 400 therefore uses 1 + 32 + 400 = 433 bytes, and the largest
        // counts usually drain the input, leaving zeros for whatever is decoded next.
        float base = i < 8 ? input.Float() : float(i % 64);
        // The low two bits of i choose a corner of a 10 by 10 quad. Vertices 8 to 11 have bases 8
        // to 11 and land at x 8, 19, 10, 21 and y 0, 0, 10, 10.
        v.position = Vector3f(base + float(i & 1) * 10.0f, float((i >> 1) & 1) * 10.0f, 0.0f);
        v.color = ColorRGBA32(input.Byte(), 255, 255, uint8_t(200 + (i & 3)));
    }
    renderer.SetVertices(vertices.data(), count);
}

// Creates 1 to 20 nodes, each steered by one shape byte: 1 plain transform, 2 child of an earlier
// node, 4 canvas, 8 group, 16 renderer, 32 inactive. A shape of 22 (2 + 4 + 16) is a child with a
// rect transform, a canvas and a renderer. An exhausted input gives bare root nodes.
void Build(Input& input, Scene& scene)
{
    const int count = 1 + input.Byte() % 20;
    for (int i = 0; i < count; ++i)
    {
        const uint8_t shape = input.Byte();
        GameObject& gameObject = CreateGameObjectWithComponents("Node", {(shape & 1) ? "Transform" : "RectTransform"});
        // The first node is a root whatever its bits say, which also keeps the modulo below from
        // dividing by zero.
        if (!scene.objects.empty() && (shape & 2))
        {
            GameObject* parent = Resolve(scene.objects[input.Byte() % scene.objects.size()]);
            if (parent != nullptr)
                static_cast<Transform*>(gameObject.QueryTransform())
                    ->SetParent(static_cast<Transform*>(parent->QueryTransform()), Transform::kLocalPositionStays);
        }
        // Added only after the parent is chosen, so a node cannot pick itself and building cannot
        // form a cycle.
        scene.objects.push_back(gameObject.GetInstanceID());
        if ((shape & 4) && !(shape & 1))
        {
            Canvas* canvas = static_cast<Canvas*>(AddComponentByName(gameObject, "Canvas", nullptr));
            if (canvas != nullptr)
            {
                // The settings are made while the canvas is disabled, so enabling meets them
                // together; the scale factor follows afterwards and so reaches an enabled canvas.
                canvas->SetEnabled(false);
                canvas->SetRenderMode(input.Byte() % 4);
                canvas->SetOverrideSorting(input.Byte() & 1);
                canvas->SetSortingOrder(int16_t(input.Word()));
                canvas->SetPlaneDistance(input.Float());
                canvas->SetEnabled(true);
                canvas->SetScaleFactor(input.Float());
            }
        }
        if (shape & 8)
            if (CanvasGroup* group = static_cast<CanvasGroup*>(AddComponentByName(gameObject, "CanvasGroup", nullptr)))
            {
                group->SetAlpha(input.Float());
                group->SetIgnoreParentGroups(input.Byte() & 1);
            }
        if (shape & 16)
            if (CanvasRenderer* renderer = static_cast<CanvasRenderer*>(AddComponentByName(gameObject, "CanvasRenderer", nullptr)))
            {
                // Gives IDs 0, 2, 4 or 6 and 0, 2 or 4; with so few pairs, renderers often share
                // one.
                renderer->SetMaterialIDs(int32_t(input.Byte() % 4) * 2, int32_t(input.Byte() % 3) * 2);
                renderer->SetIsMask(input.Byte() & 1);
                SetVertices(input, *renderer);
            }
        // Comes last, so the components are added before the node itself is switched off.
        if (shape & 32)
            gameObject.SetActive(false);
    }
}

// Makes up to five edits. An entry whose object is gone uses up its turn without effect, and an
// exhausted input reads a count of 0 and changes nothing.
void Change(Input& input, Scene& scene)
{
    const int count = input.Byte() % 6;
    for (int i = 0; i < count && !scene.objects.empty(); ++i)
    {
        GameObject* gameObject = Resolve(scene.objects[input.Byte() % scene.objects.size()]);
        if (gameObject == nullptr)
            continue;
        switch (input.Byte() % 9)
        {
        case 0:
            gameObject->SetActive(!gameObject->IsActive());
            break;
        case 1:
            if (Canvas* canvas = ComponentOf<Canvas>(gameObject))
                canvas->SetEnabled(!canvas->GetEnabled());
            break;
        case 2:
            if (CanvasGroup* group = ComponentOf<CanvasGroup>(gameObject))
                group->SetEnabled(!group->GetEnabled());
            break;
        case 3:
        {
            GameObject* parent = Resolve(scene.objects[input.Byte() % scene.objects.size()]);
            Transform* transform = static_cast<Transform*>(gameObject->QueryTransform());
            Transform* target = parent != nullptr ? static_cast<Transform*>(parent->QueryTransform()) : nullptr;
            // The target can be the object itself or one of its descendants, so SetParent is also
            // asked for links that would close a cycle. A cleared bit asks for no parent, making
            // the object a root.
            if (transform != nullptr)
                transform->SetParent(input.Byte() & 1 ? target : nullptr, 1 + (input.Byte() & 1));
            break;
        }
        case 4:
            if (CanvasRenderer* renderer = ComponentOf<CanvasRenderer>(gameObject))
                SetVertices(input, *renderer);
            break;
        case 5:
            if (CanvasRenderer* renderer = ComponentOf<CanvasRenderer>(gameObject))
            {
                renderer->SetColor(ColorRGBA(input.Float(), 1, 1, input.Float()));
                // Clearing falls between the colour and the mask flag, so the flag is set on a
                // renderer that may just have been emptied.
                if (input.Byte() & 1)
                    renderer->Clear();
                renderer->SetIsMask(input.Byte() & 1);
            }
            break;
        case 6:
            if (RectTransform* rect = ComponentOf<RectTransform>(gameObject))
            {
                rect->SetSizeDelta(Vector2f(input.Float(), input.Float()));
                rect->SetAnchorMax(Vector2f(input.Float(), input.Float()));
                rect->SetPivot(Vector2f(input.Float(), input.Float()));
            }
            break;
        case 7:
        {
            // Stored bytes read into a canvas or a group, then checked as a load would.
            std::vector<uint8_t> bytes = input.Bytes(input.Byte() % 40);
            if (Canvas* canvas = ComponentOf<Canvas>(gameObject))
            {
                // The canvas is off while its fields are overwritten, and the consistency check
                // runs before it is enabled again, so enabling works on checked values. An object
                // with both components has only its canvas read.
                canvas->SetEnabled(false);
                ReadObjectFromVector(*canvas, bytes, 0);
                canvas->CheckConsistency();
                canvas->SetEnabled(true);
            }
            else if (CanvasGroup* group = ComponentOf<CanvasGroup>(gameObject))
            {
                ReadObjectFromVector(*group, bytes, 0);
                group->CheckConsistency();
            }
            break;
        }
        case 8:
        {
            // Destroys the object and what is below it.
            Transform* transform = static_cast<Transform*>(gameObject->QueryTransform());
            // Detached first, so the hierarchy is destroyed as a root. The IDs of the object and
            // its descendants remain in the list and are filtered out by later null tests.
            if (transform != nullptr)
                transform->SetParent(nullptr, 1);
            DestroyGameObjectHierarchy(*gameObject);
            break;
        }
        }
    }
}

// Root rects are updated and camera canvases placed before anything is submitted, so the batches
// reflect the edits made since the last frame.
void RunFrame()
{
    CanvasManager& manager = *GetCanvasManagerPtr();
    manager.UpdateRootCanvasRects();
    manager.PlaceCameraCanvases();
    manager.SubmitWorldSpaceCanvases();
    manager.SubmitCameraCanvases();
    // Without a device overlay canvases are prepared and drawn nowhere.
    manager.DrawOverlayCanvases();
    // Walks a copy of the list, so a change to the manager's own list during Prepare cannot
    // invalidate the iteration.
    for (Canvas* canvas : std::vector<Canvas*>(manager.GetRootCanvases()))
        canvas->Prepare();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = false;
    if (!started)
    {
        Start();
        started = true;
    }
    Input input(data, size);
    Scene scene;
    SetCanvasBatchSink(CheckSubmission);
    Build(input, scene);
    for (int frame = 0; frame < 4; ++frame)
    {
        RunFrame();
        Change(input, scene);
    }
    // A fifth frame, without which the edits of the last round would go undrawn.
    RunFrame();
    for (int instanceID : scene.objects)
        if (GameObject* gameObject = Resolve(instanceID))
        {
            // Only roots are destroyed here, since their descendants go with them. A child met
            // before its root is skipped, and one met after it no longer resolves.
            Transform* transform = static_cast<Transform*>(gameObject->QueryTransform());
            if (transform == nullptr || transform->GetParent() == nullptr)
                DestroyGameObjectHierarchy(*gameObject);
        }
    SetCanvasBatchSink(nullptr);
    // The manager outlives the run, so a root canvas left behind would leak into the next input
    // and make its result depend on this one.
    if (!GetCanvasManagerPtr()->GetRootCanvases().empty())
        std::abort();
    return 0;
}
