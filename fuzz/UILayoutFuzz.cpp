// Lays out a row, a column or a grid of children with arbitrary layout sizes, spacing, padding,
// cell sizes, alignments, constraints and group sizes: values may be not-a-number, infinite, huge
// or negative, children inactive or ignoring layout. Any crash or sanitizer report is a finding,
// and so is a child placed at a position or size that is not a number.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/IMGUI/GUIStyleState.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "ScriptApi/UI/GridLayoutGroup.h"
#include "ScriptApi/UI/HorizontalLayoutGroup.h"
#include "ScriptApi/UI/LayoutElement.h"
#include "ScriptApi/UI/LayoutRebuilder.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "ScriptApi/UI/VerticalLayoutGroup.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace uilayoutfuzz
{
using managed::Ref;
using ZelvoEngine::RectTransform;
using ZelvoEngine::Vector2;
using namespace ZelvoEngine::UI;

// Inclusive limit: MakeScene takes a byte modulo 9, so 17 gives eight children and 18 gives none.
constexpr int kMaxChildren = 8;

// Hands out the input front to back, and zeros once it runs out, so a read never fails. The order
// of reads is the input's format: a read added or moved changes what every later byte means, and
// saved inputs then build other scenes.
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
        // two and two zero bytes.
        T value{};
        const size_t count = std::min(sizeof(T), m_Size - std::min(m_Offset, m_Size));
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

// Takes a native object to its script-side wrapper and casts that to T.
template <class T>
Ref<T> Wrap(::Object* object)
{
    return managed::As<T>(Ref<managed::Object>(ObjectToScriptingWrapper(object)));
}

// Adds the component by T's script class rather than a native type, then casts the wrapper of what
// was added back to T.
template <class T>
Ref<T> AddScript(::GameObject& gameObject)
{
    return managed::As<T>(Wrap<managed::Object>(ScriptingAddComponentByType(gameObject, T::StaticClass()->GetSystemType())));
}

// The same index in children and elements means the same child, as MakeScene pushes to both in one
// pass. Nothing here destroys the native objects; Run does that through groupObject.
struct Scene
{
    ::GameObject* groupObject = nullptr;
    Ref<RectTransform> groupRect;
    Ref<LayoutGroup> group;
    std::vector<Ref<RectTransform>> children;
    std::vector<Ref<LayoutElement>> elements;
};

// Uses two bytes, the group kind and the child count. An empty input therefore gives a row without
// children.
Scene MakeScene(Reader& reader)
{
    Scene scene;
    scene.groupObject = &CreateGameObjectWithComponents("group", {"RectTransform"});
    scene.groupRect = Wrap<RectTransform>(scene.groupObject->QueryTransform());
    switch (reader.Byte() % 3)
    {
    case 0: scene.group = AddScript<HorizontalLayoutGroup>(*scene.groupObject); break;
    case 1: scene.group = AddScript<VerticalLayoutGroup>(*scene.groupObject); break;
    default: scene.group = AddScript<GridLayoutGroup>(*scene.groupObject); break;
    }
    const int count = reader.Byte() % (kMaxChildren + 1);
    ::Transform* parent = static_cast<::Transform*>(scene.groupObject->QueryTransform());
    for (int i = 0; i < count; ++i)
    {
        ::GameObject& child = CreateGameObjectWithComponents("child", {"RectTransform"});
        static_cast<::Transform*>(child.QueryTransform())->SetParent(parent, ::Transform::kLocalPositionStays);
        scene.children.push_back(Wrap<RectTransform>(child.QueryTransform()));
        scene.elements.push_back(AddScript<LayoutElement>(child));
    }
    return scene;
}

void SetElement(Scene& scene, Reader& reader)
{
    // Must come before the modulo below, which would divide by zero. No byte is used in this case,
    // so the next one picks the next step.
    if (scene.elements.empty())
        return;
    const Ref<LayoutElement>& element = scene.elements[reader.Byte() % scene.elements.size()];
    switch (reader.Byte() % 8)
    {
    case 0: element->set_minWidth(reader.Value<float>()); break;
    case 1: element->set_minHeight(reader.Value<float>()); break;
    case 2: element->set_preferredWidth(reader.Value<float>()); break;
    case 3: element->set_preferredHeight(reader.Value<float>()); break;
    case 4: element->set_flexibleWidth(reader.Value<float>()); break;
    case 5: element->set_flexibleHeight(reader.Value<float>()); break;
    case 6: element->set_ignoreLayout((reader.Byte() & 1) != 0); break;
    // A child switched off here can be switched on again by a later step, and CheckPlacements
    // passes over it in between.
    default: element->get_gameObject()->SetActive((reader.Byte() & 1) != 0); break;
    }
}

void SetGroup(Scene& scene, Reader& reader)
{
    // Rows and columns share this base class, so one branch serves both; for a grid the cast gives
    // null.
    if (auto* row = managed::As<HorizontalOrVerticalLayoutGroup>(scene.group.Get()))
    {
        switch (reader.Byte() % 3)
        {
        case 0: row->set_spacing(reader.Value<float>()); break;
        case 1: row->set_childForceExpandWidth((reader.Byte() & 1) != 0); break;
        default: row->set_childForceExpandHeight((reader.Byte() & 1) != 0); break;
        }
        return;
    }
    // Not tested for null: MakeScene makes only rows, columns and grids, and the first two have
    // returned by now. A fourth kind of group would need its own branch before this line.
    auto* grid = managed::As<GridLayoutGroup>(scene.group.Get());
    switch (reader.Byte() % 6)
    {
    case 0: grid->set_cellSize(reader.Vector()); break;
    case 1: grid->set_spacing(reader.Vector()); break;
    case 2: grid->set_startCorner(GridLayoutGroup::Corner(reader.Byte() % 4)); break;
    case 3: grid->set_startAxis(GridLayoutGroup::Axis(reader.Byte() % 2)); break;
    case 4: grid->set_constraint(GridLayoutGroup::Constraint(reader.Byte() % 3)); break;
    // Takes the whole 32-bit range, so zero and negative counts reach the grid too.
    default: grid->set_constraintCount(reader.Value<int32_t>()); break;
    }
}

// Marking only queues the group; the canvas event then runs the queue. Placements are worth
// reading only after both.
void Layout(Scene& scene)
{
    LayoutRebuilder::MarkLayoutForRebuild(scene.groupRect);
    ZelvoEngine::Canvas::SendWillRenderCanvases();
}

void CheckPlacements(const Scene& scene)
{
    for (const Ref<RectTransform>& child : scene.children)
    {
        // Inactive children are left out, while those that ignore layout are still checked.
        if (!child->get_gameObject()->get_activeInHierarchy())
            continue;
        const Vector2 position = child->get_anchoredPosition();
        const Vector2 size = child->get_sizeDelta();
        // Only not-a-number fails; infinite or huge results are accepted.
        if (std::isnan(position.x) || std::isnan(position.y) || std::isnan(size.x) || std::isnan(size.y))
            std::abort();
    }
}

// The scene and the settings before the loop use 19 bytes: 2 for kind and count, 8 for the size, 8
// for the padding and 1 for the alignment. Steps start with the twentieth.
void Run(Reader& reader)
{
    Scene scene = MakeScene(reader);
    try
    {
        scene.groupRect->set_sizeDelta(reader.Vector());
        scene.group->set_padding(ZelvoEngine::RectOffset::Create(reader.Value<int16_t>(), reader.Value<int16_t>(),
                                                                 reader.Value<int16_t>(), reader.Value<int16_t>()));
        scene.group->set_childAlignment(ZelvoEngine::TextAnchor(reader.Byte() % 9));
        // Ends with the input or after 64 steps, which bounds the time one input can take.
        for (int step = 0; step < 64 && !reader.Empty(); ++step)
        {
            switch (reader.Byte() % 4)
            {
            case 0: SetElement(scene, reader); break;
            case 1: SetGroup(scene, reader); break;
            case 2: scene.groupRect->set_sizeDelta(reader.Vector()); break;
            // Laying out between changes lets later setters work on a group that already has
            // placements.
            default:
                Layout(scene);
                CheckPlacements(scene);
                break;
            }
        }
        // Covers changes made since the last layout step, and inputs that had no such step.
        Layout(scene);
        CheckPlacements(scene);
    }
    catch (const managed::ManagedException&)
    {
        // Script-level errors are answers, not findings.
    }
    // Stands after the catch so that it also runs when a script error cut the steps short;
    // otherwise objects would pile up from one input to the next.
    DestroyObjectHighLevel(scene.groupObject, false);
    ZelvoEngine::Canvas::SendWillRenderCanvases();  // the queue drops the destroyed group
}

// Class registration comes before the engine start, and the script manager and internal calls
// after it.
void Start()
{
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    RegisterUICanvasClasses();
    RegisterScriptApiRenderingClasses();
    RegisterScriptApiUIClasses();
    StartScriptingEngineOnce();
    CreateScriptManager({kEngineAssemblyName});
    RegisterScriptingCalls();
    RegisterCanvasInternalCalls();
    RegisterGUIInternalCalls();
}
}  // namespace uilayoutfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static's initializer runs Start on the first input only; later inputs share that engine,
    // so each Run has to clear away its own scene.
    static bool s_Started = (uilayoutfuzz::Start(), true);
    (void)s_Started;
    uilayoutfuzz::Reader reader(data, size);
    uilayoutfuzz::Run(reader);
    return 0;
}
