#pragma once
// What Queue and Stack share: their items in order of arrival, and a version that every change
// moves on, so that a walk finds the collection changed under it. Script code never sees this
// base: each collection registers Object as its parent and these members as its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Collections/Elements.h"
#include "Platform/Managed/IEnumerable.h"
#include "Platform/Managed/List.h"

namespace managed::detail {

template <class Items>
class ItemSequence : public Object, public IEnumerable {
public:
    using Item = typename Items::value_type;

    int32_t get_Count() const { return static_cast<int32_t>(m_Items.size()); }
    bool Contains(Item item) const { return ContainsElement(m_Items, item); }
    void Clear() {
        m_Items.clear();
        ++m_Version;
    }

    void VisitReferences(ReferenceVisitor visit, void* context) const override {
        Object::VisitReferences(visit, context);
        VisitElements(m_Items, visit, context);
    }

protected:
    void Append(Item item) {
        m_Items.push_back(std::move(item));
        ++m_Version;
    }
    void CheckNotEmpty(const char* what) const {
        if (m_Items.empty()) ThrowEmpty(what);
    }
    // The items in arrival order, or the newest first.
    Ref<Array<Item>> ItemsToArray(bool newestFirst) const {
        Ref<Array<Item>> array = Array<Item>::New(get_Count());
        if (newestFirst)
            std::copy(m_Items.rbegin(), m_Items.rend(), array->Data());
        else
            std::copy(m_Items.begin(), m_Items.end(), array->Data());
        return array;
    }
    // The walk holds the collection through its parameter, so it stays alive while walked.
    static IEnumerator Walk(Ref<ItemSequence> self, bool newestFirst) {
        int32_t version = self->m_Version;
        const std::size_t count = self->m_Items.size();
        for (std::size_t step = 0; step < count; ++step) {
            if (version != self->m_Version) ThrowCollectionModified();
            const std::size_t index = newestFirst ? count - 1 - step : step;
            Ref<Object> item = BoxElement(self->m_Items[index]);  // not a temporary across the yield
            co_yield std::move(item);
        }
        if (version != self->m_Version) ThrowCollectionModified();
    }

    Items m_Items;  // reported through VisitReferences
    int32_t m_Version = 0;
};

}  // namespace managed::detail
