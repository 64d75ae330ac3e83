// Feeds arbitrary rect transform values, colours and vertex arrays with counts through the script
// classes and the canvas's internal calls, then runs canvas updates and graphic raycasts. Values
// may be not-a-number, infinite or huge, counts negative or past their arrays, lists longer than a
// renderer takes. Any crash, read outside an array or sanitizer report is a finding, and so is a
// renderer that holds more vertices than it was handed or than its limit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Settings/ShellScreenState.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Graphic.h"
#include "ScriptApi/UI/GraphicRaycaster.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace uicanvasfuzz
{
// The registration of FuzzGraphic, the assembly loader and the script manager's list in Start()
// all use this name and have to agree on it.
constexpr const char* kAssembly = "UICanvasFuzzScripts.dll";
constexpr int kElements = 3;

// Adds no behaviour of its own, so the steps exercise what Graphic itself does.
class FuzzGraphic : public ZelvoEngine::UI::Graphic
{
    MANAGED_CLASS(FuzzGraphic, ZelvoEngine::UI::Graphic)
};
}  // namespace uicanvasfuzz

MANAGED_REGISTER(uicanvasfuzz::FuzzGraphic, uicanvasfuzz::kAssembly, "", "FuzzGraphic") {}

namespace uicanvasfuzz
{
using managed::Ref;
using ZelvoEngine::Vector2;

// Cuts the input into typed values. Past the end it yields zeros instead of failing, so callers
// need to test Empty() only between steps.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Empty() const { return m_Offset >= m_Size; }
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    template <class T>
    T Value()
    {
        // Starts at zero because the copy may be short: with two bytes left, a float gets those
        // two and its other two stay 0. The inner min keeps the unsigned subtraction from
        // wrapping. The bits are taken as they come, so floats can be not-a-number or infinite.
        T value{};
        size_t count = std::min(sizeof(T), m_Size - std::min(m_Offset, m_Size));
        std::memcpy(&value, m_Data + m_Offset, count);
        m_Offset += count;
        return value;
    }
    Vector2 Vector() { return Vector2(Value<float>(), Value<float>()); }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

// What the steps act on: one canvas object and its child elements, where the same index in the
// three arrays means the same element.
struct Scene
{
    ::GameObject* canvasObject = nullptr;
    Ref<ZelvoEngine::UI::GraphicRaycaster> raycaster;
    Ref<FuzzGraphic> graphics[kElements];
    Ref<ZelvoEngine::RectTransform> rects[kElements];
    Ref<ZelvoEngine::CanvasRenderer> renderers[kElements];
};

template <class T>
Ref<T> Wrap(::Object* object)
{
    return managed::As<T>(Ref<managed::Object>(ObjectToScriptingWrapper(object)));
}

// Builds a canvas with a raycaster and kElements children, each with a rect transform, a canvas
// renderer and a FuzzGraphic. The children hang under the canvas object, which is why Run destroys
// only that one object.
Scene MakeScene(int renderMode)
{
    Scene scene;
    scene.canvasObject = &CreateGameObjectWithComponents("canvas", {"RectTransform"});
    auto* canvas = static_cast<::Canvas*>(AddComponentByName(*scene.canvasObject, "Canvas", nullptr));
    // The mode is changed while the canvas is off, so that it is enabled with the chosen mode
    // already in place.
    canvas->SetEnabled(false);
    canvas->SetRenderMode(renderMode);
    canvas->SetEnabled(true);
    Ref<ZelvoEngine::GameObject> canvasProxy = Wrap<ZelvoEngine::GameObject>(scene.canvasObject);
    scene.raycaster = managed::As<ZelvoEngine::UI::GraphicRaycaster>(Wrap<managed::Object>(
        ScriptingAddComponentByType(*scene.canvasObject, ZelvoEngine::UI::GraphicRaycaster::StaticClass()->GetSystemType())));
    ::Transform* parent = static_cast<::Transform*>(scene.canvasObject->QueryTransform());
    for (int i = 0; i < kElements; ++i)
    {
        ::GameObject& element = CreateGameObjectWithComponents("element", {"RectTransform", "CanvasRenderer"});
        static_cast<::Transform*>(element.QueryTransform())->SetParent(parent, ::Transform::kLocalPositionStays);
        scene.graphics[i] =
            managed::As<FuzzGraphic>(Wrap<managed::Object>(ScriptingAddComponentByType(element, FuzzGraphic::StaticClass()->GetSystemType())));
        scene.rects[i] = Wrap<ZelvoEngine::RectTransform>(element.QueryTransform());
        scene.renderers[i] = Wrap<ZelvoEngine::CanvasRenderer>(element.QueryComponentDerivedFrom(kCanvasRendererClassID));
    }
    return scene;
}

// Stands in for the canvas part of a frame. The root rects are updated first, then the script side
// gets its will-render call, and Prepare() comes last so that it works on what both have left.
// Without a manager only the will-render call is made.
void CanvasUpdate()
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager != nullptr)
        manager->UpdateRootCanvasRects();
    ZelvoEngine::Canvas::SendWillRenderCanvases();
    if (manager != nullptr)
        for (::Canvas* canvas : manager->GetRootCanvases())
            canvas->Prepare();
}

// The event data is built with a null event system and the hits are thrown away: the raycast only
// has to get through whatever state the steps have left.
void Raycast(Scene& scene, Vector2 position)
{
    auto data = managed::New<ZelvoEngine::UI::PointerEventData>(Ref<ZelvoEngine::UI::EventSystem>());
    data->position = position;
    auto results = managed::New<managed::List<ZelvoEngine::UI::RaycastResult>>();
    scene.raycaster->Raycast(data, results);
}

// Asks for a range, not an exact number, as a renderer may keep fewer vertices than it was handed.
// With 10 handed over, 8 held passes, while 11 or -1 aborts.
void CheckVertexCount(const Ref<ZelvoEngine::CanvasRenderer>& renderer, int handed)
{
    const int held = static_cast<::CanvasRenderer*>(renderer->cachedPtr)->GetVertexCount();
    if (held < 0 || held > handed || held > ZelvoEngine::CanvasRenderer::kMaxVertices)
        std::abort();
}

void SetVertexArray(Scene& scene, Reader& reader, int element)
{
    // Lengths up to just past the renderer's limit, counts anything.
    const int length = int(reader.Value<uint16_t>()) + ((reader.Byte() & 1) != 0 ? 512 : 0);
    // Taken as raw bits, so the count may be negative or far above the array's length.
    const int32_t count = reader.Value<int32_t>();
    auto vertices = managed::Array<ZelvoEngine::UIVertex>::New(length);
    // Only the first eight positions come from the input, at most 96 bytes; a long array would
    // otherwise use up the bytes meant for later steps.
    for (int i = 0; i < std::min(length, 8); ++i)
        vertices->Data()[i].position = ZelvoEngine::Vector3(reader.Value<float>(), reader.Value<float>(), reader.Value<float>());
    scene.renderers[element]->SetVertices(vertices, count);
    // What may be held is the count clamped to the array: for a length of 100, a count of -5
    // allows 0 vertices, 40 allows 40 and 250 allows 100.
    CheckVertexCount(scene.renderers[element], std::max(0, std::min(count, length)));
}

// The list form takes no separate count, so the list's own size is the bound. Every vertex is the
// same simple one, which lets three bytes of input make a list of up to 66047.
void SetVertexList(Scene& scene, Reader& reader, int element)
{
    const int count = int(reader.Value<uint16_t>()) + ((reader.Byte() & 1) != 0 ? 512 : 0);
    auto list = managed::New<managed::List<ZelvoEngine::UIVertex>>();
    for (int i = 0; i < count; ++i)
        list->Add(ZelvoEngine::UIVertex::simpleVert);
    scene.renderers[element]->SetVertices(list);
    CheckVertexCount(scene.renderers[element], count);
}

void Steps(Scene& scene, Reader& reader);

// Plays one input on a scene of its own. The teardown stands after the try block, so a script
// error ends the steps but not the cleanup; a canvas left behind would take part in the updates of
// later inputs.
void Run(Reader& reader)
{
    Scene scene = MakeScene(reader.Byte() % 3);
    try
    {
        Steps(scene, reader);
    }
    catch (const managed::ManagedException&)
    {
        // Script-level errors (a destroyed object, an index) are answers, not findings.
    }
    DestroyObjectHighLevel(scene.canvasObject, false);
    CanvasUpdate();  // the queues drop the destroyed graphics
}

void Steps(Scene& scene, Reader& reader)
{
    // The cap bounds the work of one input, since a single step can build tens of thousands of
    // vertices.
    for (int step = 0; step < 64 && !reader.Empty(); ++step)
    {
        const uint8_t op = reader.Byte();
        // The high half of the byte picks the element and the low half the operation: 0x75 is
        // operation 5, the vertex array, on element 7 % 3 = 1.
        const int element = (op >> 4) % kElements;
        switch (op & 0x0F)
        {
            case 0: scene.rects[element]->set_anchorMin(reader.Vector()); break;
            case 1: scene.rects[element]->set_anchorMax(reader.Vector()); break;
            case 2: scene.rects[element]->set_anchoredPosition(reader.Vector()); break;
            case 3: scene.rects[element]->set_sizeDelta(reader.Vector()); break;
            case 4: scene.rects[element]->set_pivot(reader.Vector()); break;
            case 5: SetVertexArray(scene, reader, element); break;
            case 6: SetVertexList(scene, reader, element); break;
            case 7:
                scene.graphics[element]->set_color(
                    ZelvoEngine::Color(reader.Value<float>(), reader.Value<float>(), reader.Value<float>(), reader.Value<float>()));
                break;
            case 8: CanvasUpdate(); break;
            case 9: Raycast(scene, reader.Vector()); break;
            // Only the edge is brought into range, 0 to 3; the two floats go in as raw bits.
            case 10: scene.rects[element]->AnchorToParentEdge(ZelvoEngine::RectEdge(reader.Byte() % 4), reader.Value<float>(), reader.Value<float>()); break;
            case 11: scene.graphics[element]->set_enabled((reader.Byte() & 1) != 0); break;
            // Low halves 12 to 15 land here and read the rect back, which makes it work with the
            // values set so far and uses no more input.
            default: (void)scene.rects[element]->get_rect(); break;
        }
    }
    // An input made up of setters alone still gets one update and one raycast. The point is the
    // middle of the 1024 by 768 screen set in Start().
    CanvasUpdate();
    Raycast(scene, Vector2(512, 384));
}

// Runs once per process. Classes are registered before the scripting engine starts, and the
// assembly loader is in place before CreateScriptManager asks for the assembly by name.
void Start()
{
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    RegisterUICanvasClasses();
    RegisterTextureClasses();
    RegisterShaderAndMaterialClasses();
    RegisterMeshClass();
    RegisterScriptApiRenderingClasses();
    RegisterScriptApiUIClasses();
    StartScriptingEngineOnce();
    SetScriptAssemblyLoader(kAssembly, [] {
        // Touches the class before the image is fetched, so that FuzzGraphic is set up by the time
        // its assembly is handed out.
        FuzzGraphic::StaticClass();
        return managed::Image::Get(kAssembly);
    });
    CreateScriptManager({kEngineAssemblyName, kAssembly});
    RegisterScriptingCalls();
    RegisterCanvasInternalCalls();
    InitScreenManager();
    GetShellScreenState().currentWidth = 1024;
    GetShellScreenState().currentHeight = 768;
}
}  // namespace uicanvasfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static's initializer runs Start() on the first input only; the comma expression turns
    // the void call into the value true.
    static bool s_Started = (uicanvasfuzz::Start(), true);
    (void)s_Started;
    uicanvasfuzz::Reader reader(data, size);
    uicanvasfuzz::Run(reader);
    return 0;
}
