#pragma once
// Script classes and a fixture for the tests of the canvas update registry, layout, graphics and
// the graphic raycaster: elements that record their rebuilds, layout elements and groups whose
// answers the test sets, a graphic and a raycast filter. Objects carry rect transforms and the
// canvas classes run for real.
#include <functional>
#include <string>
#include <vector>

#include "ScriptApi/Rendering/ICanvasRaycastFilter.h"
#include "ScriptApi/UI/EventSystem.h"
#include "ScriptApi/UI/Graphic.h"
#include "ScriptApi/UI/GraphicInterfaces.h"
#include "ScriptApi/UI/ICanvasElement.h"
#include "ScriptApi/UI/LayoutInterfaces.h"
#include "ScriptApi/UI/Tests/UITestScripts.h"

class Canvas;
class Component;
class GameObject;

namespace uitest
{
// Appends "<object>:<stage>" to s_Rebuilds on each rebuild, then runs s_OnRebuild when set.
class RebuildRecorder : public ZelvoEngine::UI::UIBehaviour, public ZelvoEngine::UI::ICanvasElement
{
    MANAGED_CLASS(RebuildRecorder, ZelvoEngine::UI::UIBehaviour)
public:
    void Rebuild(ZelvoEngine::UI::CanvasUpdate executing) override;
    managed::Ref<ZelvoEngine::Transform> get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    static std::vector<std::string> s_Rebuilds;
    static std::function<void(RebuildRecorder&, ZelvoEngine::UI::CanvasUpdate)> s_OnRebuild;
};

// An element that is no component, so that a queue holding it may hold its only reference.
// Appends "queued:<stage>" to RebuildRecorder::s_Rebuilds on each rebuild and "queued:asked" when
// asked whether it is destroyed (never), each time after running the hook that is set.
class QueuedElement : public managed::Object, public ZelvoEngine::UI::ICanvasElement
{
    MANAGED_CLASS(QueuedElement, managed::Object)
public:
    void Rebuild(ZelvoEngine::UI::CanvasUpdate executing) override;
    managed::Ref<ZelvoEngine::Transform> get_transform() override { return nullptr; }
    bool IsDestroyed() override;

    managed::Ref<managed::String> m_Name;
    static std::function<void(QueuedElement&, ZelvoEngine::UI::CanvasUpdate)> s_OnRebuild;
    static std::function<void(QueuedElement&)> s_OnAsked;
};

// A layout element with the sizes and priority the test sets (-1 by default).
class SizedElement : public ZelvoEngine::UI::UIBehaviour, public ZelvoEngine::UI::ILayoutElement
{
    MANAGED_CLASS(SizedElement, ZelvoEngine::UI::UIBehaviour)
public:
    float m_Min = -1;
    float m_Preferred = -1;
    float m_Flexible = -1;
    int32_t m_Priority = 0;
    int32_t m_Tag = 0;  // when not 0, the calculations append "<tag>h" and "<tag>v" to s_Calculations

    void CalculateLayoutInputHorizontal() override { Record('h'); }
    void CalculateLayoutInputVertical() override { Record('v'); }
    float get_minWidth() override { return m_Min; }
    float get_preferredWidth() override { return m_Preferred; }
    float get_flexibleWidth() override { return m_Flexible; }
    float get_minHeight() override { return m_Min; }
    float get_preferredHeight() override
    {
        if (s_OnPreferredHeight)
            s_OnPreferredHeight();
        return m_Preferred;
    }
    float get_flexibleHeight() override { return m_Flexible; }
    int32_t get_layoutPriority() override { return m_Priority; }

    static std::vector<std::string> s_Calculations;
    // Run each time a preferred height is asked, when set.
    static std::function<void()> s_OnPreferredHeight;

private:
    void Record(char axis)
    {
        if (m_Tag != 0)
            s_Calculations.push_back(std::to_string(m_Tag) + axis);
    }
};

// A layout group that lays out nothing.
class EmptyLayoutGroup : public ZelvoEngine::UI::UIBehaviour, public ZelvoEngine::UI::ILayoutGroup
{
    MANAGED_CLASS(EmptyLayoutGroup, ZelvoEngine::UI::UIBehaviour)
public:
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}
};

// The base graphic as it is.
class PlainGraphic : public ZelvoEngine::UI::Graphic
{
    MANAGED_CLASS(PlainGraphic, ZelvoEngine::UI::Graphic)
};

// A graphic that, while it fills, sets its own rect's size to m_FillSize (when not zero) first.
class ResizingGraphic : public ZelvoEngine::UI::Graphic
{
    MANAGED_CLASS(ResizingGraphic, ZelvoEngine::UI::Graphic)
public:
    void FillVertices(managed::Ref<managed::List<ZelvoEngine::UIVertex>> vertices) override;
    ZelvoEngine::Vector2 m_FillSize;
};

// A graphic drawn with the texture the test gives it (the built-in white one needs the built-in
// textures, which these tests do not make).
class TexturedGraphic : public ZelvoEngine::UI::Graphic
{
    MANAGED_CLASS(TexturedGraphic, ZelvoEngine::UI::Graphic)
public:
    managed::Ref<ZelvoEngine::Texture> m_Texture;
    managed::Ref<ZelvoEngine::Texture> get_mainTexture() override { return m_Texture; }
};

// A raycast filter that refuses every point while m_Refuse is set.
class RefusingFilter : public ZelvoEngine::UI::UIBehaviour, public ZelvoEngine::ICanvasRaycastFilter
{
    MANAGED_CLASS(RefusingFilter, ZelvoEngine::UI::UIBehaviour)
public:
    bool m_Refuse = true;
    bool IsRaycastLocationValid(ZelvoEngine::Vector2, managed::Ref<ZelvoEngine::Camera>) override { return !m_Refuse; }
};

// Copies the vertices each geometry rebuild hands it into s_Seen, leaving them as they are.
class VertexSpy : public ZelvoEngine::UI::UIBehaviour, public ZelvoEngine::UI::IVertexModifier
{
    MANAGED_CLASS(VertexSpy, ZelvoEngine::UI::UIBehaviour)
public:
    void ModifyVertices(managed::Ref<managed::List<ZelvoEngine::UIVertex>> vertices) override;
    static std::vector<ZelvoEngine::UIVertex> s_Seen;
    static int s_Calls;
};

// Rebuilds m_Other's geometry from inside its own vertex modification (when set), then moves every
// vertex m_Shift to the right.
class NestingShifter : public ZelvoEngine::UI::UIBehaviour, public ZelvoEngine::UI::IVertexModifier
{
    MANAGED_CLASS(NestingShifter, ZelvoEngine::UI::UIBehaviour)
public:
    void ModifyVertices(managed::Ref<managed::List<ZelvoEngine::UIVertex>> vertices) override;
    managed::Ref<ZelvoEngine::UI::Graphic> m_Other;
    float m_Shift = 0;
};

// The first time it modifies, adds a vertex spy to its object and rebuilds its graphic's geometry
// from inside the rebuild under way.
class SpyAddingModifier : public ZelvoEngine::UI::UIBehaviour, public ZelvoEngine::UI::IVertexModifier
{
    MANAGED_CLASS(SpyAddingModifier, ZelvoEngine::UI::UIBehaviour)
public:
    void ModifyVertices(managed::Ref<managed::List<ZelvoEngine::UIVertex>> vertices) override;
    managed::Ref<ZelvoEngine::UI::Graphic> m_Graphic;
    bool m_Added = false;
};

void RegisterCanvasTestScripts();

// The rect transform of an object made with MakeRect.
managed::Ref<ZelvoEngine::RectTransform> RectOf(const managed::Ref<ZelvoEngine::GameObject>& gameObject);

class CanvasUITest : public UITest
{
protected:
    CanvasUITest();
    ~CanvasUITest() override;

    // An active object with a rect transform under the parent.
    managed::Ref<ZelvoEngine::GameObject> MakeRect(const char* name, const managed::Ref<ZelvoEngine::GameObject>& parent = nullptr);
    // A rect-transform object with a canvas of that render mode.
    managed::Ref<ZelvoEngine::GameObject> MakeCanvas(const char* name, int renderMode,
                                                     const managed::Ref<ZelvoEngine::GameObject>& parent = nullptr);
    // A rect-transform object with a canvas renderer and a plain graphic, its rect (size, centred
    // pivot) at the position.
    template <class G = PlainGraphic>
    managed::Ref<G> MakeGraphicOf(const char* name, const managed::Ref<ZelvoEngine::GameObject>& parent, ZelvoEngine::Vector2 position,
                                  ZelvoEngine::Vector2 size)
    {
        return managed::Cast<G>(MakeGraphicOfClass(name, parent, position, size, G::StaticClass()));
    }
    managed::Ref<PlainGraphic> MakeGraphic(const char* name, const managed::Ref<ZelvoEngine::GameObject>& parent, ZelvoEngine::Vector2 position,
                                           ZelvoEngine::Vector2 size);
    // An engine component added by class name.
    static ::Component* AddNative(const managed::Ref<ZelvoEngine::GameObject>& gameObject, const char* className);
    managed::Ref<ZelvoEngine::UI::Graphic> MakeGraphicOfClass(const char* name, const managed::Ref<ZelvoEngine::GameObject>& parent,
                                                             ZelvoEngine::Vector2 position, ZelvoEngine::Vector2 size, managed::Class* klass);
    static ::GameObject& Native(const managed::Ref<ZelvoEngine::GameObject>& gameObject);
    static ::Canvas& NativeCanvas(const managed::Ref<ZelvoEngine::GameObject>& gameObject);
    // One frame of the canvases: the will-render event, then the native frame's collection.
    void RunCanvasUpdate();
    void ResetCanvasScripts();
    // Destroys the objects made so far (the destructor does it for what is left).
    void DestroyMade();

public:
    // What the engine's unscaled frame time answers (seconds).
    static float s_UnscaledDeltaTime;
};
}  // namespace uitest
