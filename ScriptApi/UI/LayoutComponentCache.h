#pragma once
// The layout components of the rect transforms that one layout rebuild visits. A rebuild asks each
// child for its layout elements, controllers and ignorer many times (the calculation and control
// passes of both axes and the group's size queries); while a rebuild's scope is open, one search
// of each rect transform's script components answers all of them. The scope's answers are dropped
// when it closes, so components added or removed later are found by the next rebuild. Enabled
// states are never kept: they are read from the engine objects each time they are asked.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/UI/LayoutInterfaces.h"

namespace ZelvoEngine::UI
{
// A script component that implements one or more of the layout interfaces.
struct LayoutComponent
{
    managed::Ref<Component> component;
    ILayoutElement* element = nullptr;
    ILayoutController* controller = nullptr;
    ILayoutIgnorer* ignorer = nullptr;
    bool selfController = false;

    // Enabled, and its game object active in the hierarchy; false once destroyed.
    bool IsEnabled() const;
};

class LayoutComponentCache;

// What a question is about.
enum class LayoutRole
{
    Element,
    Controller,
    Ignorer
};

// The layout components of one rect transform in component order (none for a missing one): the
// open scope's answer, or, when no scope is open, the components of the role asked about, searched
// now (their other roles are left unset). Entries are read by index, since a question asked while
// walking them may add to the store they sit in.
class LayoutComponents
{
public:
    LayoutComponents(const managed::Ref<RectTransform>& rect, LayoutRole role);
    ~LayoutComponents();
    LayoutComponents(const LayoutComponents&) = delete;
    LayoutComponents& operator=(const LayoutComponents&) = delete;

    size_t Count() const { return m_Count; }
    const LayoutComponent& At(size_t index) const;

private:
    const LayoutComponentCache* m_Cache = nullptr;  // null: searched now, kept on this thread's stack
    size_t m_First = 0;
    size_t m_Count = 0;
};

class LayoutComponentCache
{
public:
    // Answers the layout-component questions of its thread while it lives; a nested scope (a
    // rebuild forced from within a rebuild) keeps answers of its own.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LayoutComponentCache* m_Previous;
    };

    // The innermost open scope's cache of this thread, or null.
    static LayoutComponentCache* Current();
    // Appends the rect transform's layout components, searched now, to `found`.
    static void Search(const managed::Ref<RectTransform>& rect, std::vector<LayoutComponent>& found);
    // The same for the components of one role.
    static void Search(const managed::Ref<RectTransform>& rect, LayoutRole role, std::vector<LayoutComponent>& found);

    // Where the rect transform's components sit in the store; searched on the first question.
    void Find(const managed::Ref<RectTransform>& rect, size_t& first, size_t& count)
    {
        const int32_t instanceID = rect.IsNull() ? 0 : rect->GetInstanceID();
        if (instanceID == 0)
        {
            first = count = 0;
            return;
        }
        const Slot* slot = m_Slots.empty() ? nullptr : &SlotOf(instanceID);
        if (slot == nullptr || slot->instanceID == 0)
            slot = &Add(rect, instanceID);
        first = slot->first;
        count = slot->count;
    }
    const LayoutComponent& At(size_t index) const { return m_Components[index]; }

private:
    struct Slot
    {
        int32_t instanceID = 0;  // 0: free
        uint32_t first = 0;
        uint32_t count = 0;
    };

    // The slot of the ID, or the free slot where it would go; the table always has a free slot.
    Slot& SlotOf(int32_t instanceID)
    {
        // Instance IDs come in steps: the high bits of the product spread neighbours over the table.
        size_t index = (static_cast<uint32_t>(instanceID) * 2654435769u) >> m_Shift;
        while (m_Slots[index].instanceID != 0 && m_Slots[index].instanceID != instanceID)
            index = (index + 1) & m_Mask;
        return m_Slots[index];
    }
    const Slot& Add(const managed::Ref<RectTransform>& rect, int32_t instanceID);
    void Grow();
    void Clear();

    std::vector<LayoutComponent> m_Components;
    std::vector<Slot> m_Slots;  // a power of two in size
    size_t m_Mask = 0;
    uint32_t m_Shift = 32;
    size_t m_Used = 0;
};
}  // namespace ZelvoEngine::UI
