#pragma once
// IndexedCollection<T>: a list without duplicates that finds an element's index in constant time.
// Removal moves the last element into the freed place, so the order is not kept. Insert and
// enumeration are not supported and throw.
#include <cstdint>
#include <utility>

#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/StandardExceptions.h"
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine::UI {

template <class T>
class IndexedCollection final : public managed::Object {
    MANAGED_GENERIC_CLASS(IndexedCollection, managed::Object, kEngineImage, "ZelvoEngine.UI", "IndexedCollection`1")
public:
    IndexedCollection()
        : items(managed::New<managed::List<T>>()), indices(managed::New<managed::Dictionary<T, int32_t>>()) {}

    // Whether the item was added: a present one is not added again.
    bool Add(T item) {
        if (indices->ContainsKey(item)) return false;
        items->Add(item);
        indices->Add(std::move(item), items->get_Count() - 1);
        return true;
    }
    bool Remove(T item) {
        int32_t index = -1;
        if (!indices->TryGetValue(std::move(item), index)) return false;
        RemoveAt(index);
        return true;
    }
    void RemoveAt(int32_t index) {
        T item = items->get_Item(index);
        indices->Remove(item);
        int32_t last = items->get_Count() - 1;
        if (index != last) {
            T moved = items->get_Item(last);
            items->set_Item(index, moved);
            indices->set_Item(std::move(moved), index);
        }
        items->RemoveAt(last);
    }
    void Clear() {
        items->Clear();
        indices->Clear();
    }
    bool Contains(T item) const { return indices->ContainsKey(std::move(item)); }
    int32_t IndexOf(T item) const {
        int32_t index = -1;
        return indices->TryGetValue(std::move(item), index) ? index : -1;
    }
    T get_Item(int32_t index) const { return items->get_Item(index); }
    // The stored element itself, without a counted copy, for a walk that keeps it alive otherwise.
    const T& ItemAt(int32_t index) const { return (*items)[index]; }
    void set_Item(int32_t index, T value) {
        indices->Remove(items->get_Item(index));
        items->set_Item(index, value);
        indices->set_Item(std::move(value), index);
    }
    int32_t get_Count() const { return items->get_Count(); }
    bool get_IsReadOnly() const { return false; }
    void Insert(int32_t, T) {
        managed::Throw<managed::NotSupportedException>("Random Insertion is semantically invalid, since this structure does not guarantee ordering.");
    }
    // Each element the predicate accepts goes; the one moved into its place is looked at next.
    void RemoveAll(managed::Ref<managed::Predicate<T>> match) {
        int32_t i = 0;
        while (i < items->get_Count()) {
            if (match->Invoke(items->get_Item(i)))
                Remove(items->get_Item(i));
            else
                ++i;
        }
    }
    void Sort(managed::Ref<managed::Comparison<T>> comparison) {
        items->Sort(comparison);
        for (int32_t i = 0; i < items->get_Count(); ++i) indices->set_Item(items->get_Item(i), i);
    }

private:
    managed::Ref<managed::List<T>> items;
    managed::Ref<managed::Dictionary<T, int32_t>> indices;
};

template <class T>
MANAGED_REGISTER_GENERIC(IndexedCollection<T>)
{
    builder.Sealed();
    MANAGED_FIELD(items).Private().NotSerialized();
    MANAGED_FIELD(indices).Private().NotSerialized();
    MANAGED_METHOD(Add);
    MANAGED_METHOD(Remove);
    MANAGED_METHOD(RemoveAt);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(Contains);
    MANAGED_METHOD(IndexOf);
    MANAGED_METHOD(get_Item);
    MANAGED_METHOD(set_Item);
    MANAGED_METHOD(get_Count);
    MANAGED_METHOD(get_IsReadOnly);
    MANAGED_METHOD(Insert);
    MANAGED_METHOD(RemoveAll);
    MANAGED_METHOD(Sort);
}

}  // namespace ZelvoEngine::UI
