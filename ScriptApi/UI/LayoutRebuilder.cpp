/*
 * Turns a change on one rect transform into a layout rebuild of the root that governs it.
 * MarkLayoutForRebuild finds that root and registers a rebuilder for it with the canvas update
 * registry. Rebuild acts only in the Layout stage, where it makes four recursive walks from the
 * root, each relying on what the walks before it left behind. At each rect transform a walk notes
 * which components are enabled, and it goes no deeper where there are none.
 */
#include "ScriptApi/UI/LayoutRebuilder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/UI/CanvasUpdateRegistry.h"
#include "ScriptApi/UI/LayoutChildren.h"
#include "ScriptApi/UI/LayoutComponentCache.h"
#include "ScriptApi/UI/LayoutInterfaces.h"
#include "ScriptApi/UI/PooledComponentList.h"

MANAGED_REGISTER(ZelvoEngine::UI::LayoutRebuilder, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "LayoutRebuilder")
{
    builder.Sealed();
    builder.template Implements<ZelvoEngine::UI::ICanvasElement>();
    MANAGED_FIELD(m_ToRebuild).Private().NotSerialized();
    MANAGED_FIELD(m_CachedHashFromTransform).Private().NotSerialized();
    MANAGED_METHOD(MarkLayoutForRebuild);
    MANAGED_METHOD(ReapplyDrivenProperties);
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(get_transform);
    MANAGED_METHOD(IsDestroyed);
}

namespace ZelvoEngine::UI
{
// m_ToRebuild is declared before the hash, so it is initialised first and the hash can be read
// from it after controller has been moved from. Keeping the hash means it cannot change while the
// rebuilder is queued, even if the transform is destroyed.
LayoutRebuilder::LayoutRebuilder(managed::Ref<RectTransform> controller)
    : m_ToRebuild(std::move(controller)), m_CachedHashFromTransform(m_ToRebuild.IsNull() ? 0 : m_ToRebuild->GetHashCode())
{
}

void LayoutRebuilder::SubscribeToReapply()
{
    // A function-local static runs its initialiser once, however often rects are marked. Without
    // it each mark would add another handler, and one event would mark the same rect many times
    // over.
    static const bool s_Subscribed = [] {
        RectTransform::add_reapplyDrivenProperties(
            RectTransform::ReapplyDrivenProperties::FromFunction(&LayoutRebuilder::ReapplyDrivenProperties));
        return true;
    }();
    (void)s_Subscribed;
}

void LayoutRebuilder::ReapplyDrivenProperties(managed::Ref<RectTransform> driven) { MarkLayoutForRebuild(std::move(driven)); }

bool LayoutRebuilder::ValidLayoutGroup(const managed::Ref<RectTransform>& parent)
{
    if (!parent.IsAlive())
        return false;
    PooledComponentList components;
    components.FillScriptComponents<ILayoutGroup>(parent);
    components.StripDisabledBehaviours();
    return components.Count() > 0;
}

// Accepts self controllers as well as groups. ValidLayoutGroup takes groups only, because a self
// controller on a parent does not place the children and so must not extend the walk upwards.
bool LayoutRebuilder::ValidController(const managed::Ref<RectTransform>& layoutRoot)
{
    if (!layoutRoot.IsAlive())
        return false;
    PooledComponentList components;
    components.FillScriptComponents<ILayoutController>(layoutRoot);
    components.StripDisabledBehaviours();
    return components.Count() > 0;
}

void LayoutRebuilder::MarkLayoutForRebuild(managed::Ref<RectTransform> rect)
{
    SubscribeToReapply();
    if (!rect.IsAlive())
        return;
    managed::Ref<RectTransform> layoutRoot = rect;
    for (;;)
    {
        // A parent that is no rect transform becomes null here, which ValidLayoutGroup rejects.
        // The walk ends at the first gap: with groups on the parent and the great-grandparent but
        // none on the grandparent, the root is the parent.
        managed::Ref<RectTransform> parent = managed::As<RectTransform>(layoutRoot->get_parent());
        if (!ValidLayoutGroup(parent))
            break;
        layoutRoot = parent;
    }
    // A root above the rect has already been shown to hold an enabled group, so only a rect that
    // is its own root needs this check. If nothing on it controls layout, no rebuild is queued.
    if (layoutRoot.Get() == rect.Get() && !ValidController(layoutRoot))
        return;
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(managed::New<LayoutRebuilder>(layoutRoot));
}

namespace
{
// Which of a rect transform's layout components were enabled when a pass reached it: the pass
// acts on those after visiting the children, whatever the children did meanwhile.
class EnabledComponents
{
public:
    template <class Wanted>
    EnabledComponents(const LayoutComponents& components, Wanted wanted)
    {
        for (size_t i = 0; i < components.Count(); ++i)
        {
            const LayoutComponent& component = components.At(i);
            if (wanted(component) && component.IsEnabled())
                Add(i);
        }
    }

    bool Any() const { return m_Low != 0 || !m_High.empty(); }
    bool Contains(size_t index) const
    {
        if (index < 64)
            return (m_Low >> index & 1) != 0;
        return std::find(m_High.begin(), m_High.end(), index) != m_High.end();
    }

private:
    void Add(size_t index)
    {
        // Indices 0 to 63 are bits of m_Low and need no heap memory; index 70 would go into
        // m_High. The 1 is widened before the shift, since shifting a 32-bit int by 32 or more is
        // undefined.
        if (index < 64)
            m_Low |= uint64_t(1) << index;
        else
            m_High.push_back(index);
    }

    uint64_t m_Low = 0;
    std::vector<size_t> m_High;
};

bool IsElement(const LayoutComponent& component) { return component.element != nullptr; }
bool IsController(const LayoutComponent& component) { return component.controller != nullptr; }
}  // namespace

template <class Action>
void LayoutRebuilder::PerformLayoutCalculation(const managed::Ref<RectTransform>& rect, Action action)
{
    if (!rect.IsAlive())
        return;
    const LayoutComponents components(rect, LayoutRole::Element);
    const EnabledComponents enabled(components, &IsElement);
    // This leaves out the whole branch, even if there are elements further down.
    if (!enabled.Any())
        return;
    // Children go first, so a parent that adds up their sizes reads fresh values. The count is
    // read again on each turn, so a change in the children is noticed.
    for (int32_t i = 0; i < LayoutChildren::Count(rect); ++i)
        PerformLayoutCalculation(LayoutChildren::At(rect, i), action);
    for (size_t i = 0; i < components.Count(); ++i)
        if (enabled.Contains(i))
        {
            ILayoutElement* element = components.At(i).element;
            action(*element);
        }
}

template <class Action>
void LayoutRebuilder::PerformLayoutControl(const managed::Ref<RectTransform>& rect, Action action)
{
    if (!rect.IsAlive())
        return;
    const LayoutComponents components(rect, LayoutRole::Controller);
    const EnabledComponents enabled(components, &IsController);
    if (!enabled.Any())
        return;
    // Self controllers go first because they set this rect's own size, which a group on the same
    // object then shares out among the children.
    for (size_t i = 0; i < components.Count(); ++i)
        if (enabled.Contains(i) && components.At(i).selfController)
        {
            ILayoutController* controller = components.At(i).controller;
            action(*controller);
        }
    for (size_t i = 0; i < components.Count(); ++i)
        if (enabled.Contains(i) && !components.At(i).selfController)
        {
            ILayoutController* controller = components.At(i).controller;
            action(*controller);
        }
    // Children come last, as their controllers work from the size this rect's group has just given
    // them.
    for (int32_t i = 0; i < LayoutChildren::Count(rect); ++i)
        PerformLayoutControl(LayoutChildren::At(rect, i), action);
}

void LayoutRebuilder::Rebuild(CanvasUpdate executing)
{
    if (executing != CanvasUpdate::Layout)
        return;
    // The scope has a name so that it lasts until the function returns and spans all four walks;
    // an unnamed temporary would end at once.
    const LayoutComponentCache::Scope searchedOnce;
    // Heights can depend on widths, as with wrapped text, so widths are calculated and applied
    // before any height is asked for.
    PerformLayoutCalculation(m_ToRebuild, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    PerformLayoutControl(m_ToRebuild, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    PerformLayoutCalculation(m_ToRebuild, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    PerformLayoutControl(m_ToRebuild, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

managed::Ref<Transform> LayoutRebuilder::get_transform() { return m_ToRebuild; }
bool LayoutRebuilder::IsDestroyed() { return !m_ToRebuild.IsAlive(); }

// Must stay in step with GetHashCode: both go by the root, so separate rebuilders of one root
// count as the same entry.
bool LayoutRebuilder::Equals(managed::Object* other)
{
    auto* rebuilder = managed::As<LayoutRebuilder>(other);
    return rebuilder != nullptr && ZelvoEngine::Object::op_Equality(m_ToRebuild.Get(), rebuilder->m_ToRebuild.Get());
}

managed::Ref<managed::String> LayoutRebuilder::ToString()
{
    return managed::Format("(Layout Rebuilder for) {0}", managed::Ref<managed::Object>(m_ToRebuild));
}
}  // namespace ZelvoEngine::UI
