#include "ScriptApi/UI/LayoutComponentCache.h"

#include <algorithm>
#include <memory>

#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Behaviour.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/UI/PooledComponentList.h"

namespace ZelvoEngine::UI
{
namespace
{
thread_local LayoutComponentCache* t_Current = nullptr;
thread_local size_t t_Depth = 0;

// One cache per nesting depth, kept with its capacity between rebuilds. Never destroyed: the
// caches hold managed references that may outlive the runtime's other statics at exit.
LayoutComponentCache& CacheAtDepth(size_t depth)
{
    thread_local auto* t_Caches = new std::vector<std::unique_ptr<LayoutComponentCache>>();
    while (t_Caches->size() <= depth)
        t_Caches->push_back(std::make_unique<LayoutComponentCache>());
    return *(*t_Caches)[depth];
}

// The answers of views made outside scopes, kept with their capacity; never destroyed, as above.
std::vector<LayoutComponent>& SearchedOutsideScopes()
{
    thread_local auto* t_Searched = new std::vector<LayoutComponent>();
    return *t_Searched;
}

template <class I>
I* Implemented(managed::Object* object, const managed::Class* objectClass)
{
    static const managed::Class* const s_Interface = managed::ClassOf<I>();
    return objectClass->IsSubclassOf(s_Interface) ? managed::As<I>(object) : nullptr;
}
}  // namespace

bool LayoutComponent::IsEnabled() const
{
    // Read from the engine object itself: every layout component is a script component, so a
    // behaviour, and a destroyed one has no engine object left.
    ::Object* native = ScriptingWrapperToObject(component.Get(), kBehaviourClassID);
    if (native == nullptr)
        return false;
    const auto* behaviour = static_cast<const ::Behaviour*>(native);
    return behaviour->GetEnabled() && behaviour->IsAddedToManager();
}

LayoutComponents::LayoutComponents(const managed::Ref<RectTransform>& rect, LayoutRole role)
{
    if (LayoutComponentCache* cache = LayoutComponentCache::Current())
    {
        m_Cache = cache;
        cache->Find(rect, m_First, m_Count);
        return;
    }
    std::vector<LayoutComponent>& searched = SearchedOutsideScopes();
    m_First = searched.size();
    LayoutComponentCache::Search(rect, role, searched);
    m_Count = searched.size() - m_First;
}

// Views made outside scopes end in the reverse order of their making: each drops its own.
LayoutComponents::~LayoutComponents()
{
    if (m_Cache == nullptr)
        SearchedOutsideScopes().resize(m_First);
}

const LayoutComponent& LayoutComponents::At(size_t index) const
{
    return m_Cache != nullptr ? m_Cache->At(m_First + index) : SearchedOutsideScopes()[m_First + index];
}

LayoutComponentCache::Scope::Scope() : m_Previous(t_Current)
{
    t_Current = &CacheAtDepth(t_Depth);
    ++t_Depth;
}

LayoutComponentCache::Scope::~Scope()
{
    t_Current->Clear();
    t_Current = m_Previous;
    --t_Depth;
}

LayoutComponentCache* LayoutComponentCache::Current() { return t_Current; }

void LayoutComponentCache::Search(const managed::Ref<RectTransform>& rect, std::vector<LayoutComponent>& found)
{
    // Every script component in one search; the engine's own matching of a script class is the
    // registered class test made here.
    PooledComponentList components;
    components.FillScriptComponents<MonoBehaviour>(rect);
    for (int32_t i = 0; i < components.Count(); ++i)
    {
        managed::Ref<Component> component = components.At(i);
        if (component.IsNull())
            continue;
        const managed::Class* klass = component->GetClass();
        LayoutComponent entry;
        entry.element = Implemented<ILayoutElement>(component.Get(), klass);
        entry.controller = Implemented<ILayoutController>(component.Get(), klass);
        entry.ignorer = Implemented<ILayoutIgnorer>(component.Get(), klass);
        if (entry.element == nullptr && entry.controller == nullptr && entry.ignorer == nullptr)
            continue;
        entry.selfController = entry.controller != nullptr && managed::As<ILayoutSelfController>(component.Get()) != nullptr;
        entry.component = std::move(component);
        found.push_back(std::move(entry));
    }
}

void LayoutComponentCache::Search(const managed::Ref<RectTransform>& rect, LayoutRole role, std::vector<LayoutComponent>& found)
{
    PooledComponentList components;
    if (role == LayoutRole::Element)
        components.FillScriptComponents<ILayoutElement>(rect);
    else if (role == LayoutRole::Controller)
        components.FillScriptComponents<ILayoutController>(rect);
    else
        components.FillScriptComponents<ILayoutIgnorer>(rect);
    for (int32_t i = 0; i < components.Count(); ++i)
    {
        LayoutComponent entry;
        if (role == LayoutRole::Element)
            entry.element = components.As<ILayoutElement>(i);
        else if (role == LayoutRole::Controller)
        {
            entry.controller = components.As<ILayoutController>(i);
            entry.selfController = components.As<ILayoutSelfController>(i) != nullptr;
        }
        else
            entry.ignorer = components.As<ILayoutIgnorer>(i);
        entry.component = components.At(i);
        found.push_back(std::move(entry));
    }
}

const LayoutComponentCache::Slot& LayoutComponentCache::Add(const managed::Ref<RectTransform>& rect, int32_t instanceID)
{
    // At most half full, so that probes stay short.
    if ((m_Used + 1) * 2 > m_Slots.size())
        Grow();
    const size_t start = m_Components.size();
    Search(rect, m_Components);
    Slot& slot = SlotOf(instanceID);
    slot = {instanceID, static_cast<uint32_t>(start), static_cast<uint32_t>(m_Components.size() - start)};
    ++m_Used;
    return slot;
}

void LayoutComponentCache::Grow()
{
    std::vector<Slot> old(m_Slots.size() < 64 ? 64 : m_Slots.size() * 2);
    old.swap(m_Slots);
    for (const Slot& slot : old)
        if (slot.instanceID != 0)
            SlotOf(slot.instanceID) = slot;
}

void LayoutComponentCache::Clear()
{
    m_Components.clear();
    if (m_Used > 0)
        std::fill(m_Slots.begin(), m_Slots.end(), Slot{});
    m_Used = 0;
}
}  // namespace ZelvoEngine::UI
