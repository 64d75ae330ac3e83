#pragma once
// The map operation set (14 operations) over one native ordered map type and its key and value
// codecs. The generated wrappers of a map container call these one to one.
//
// A null text key reports "null string", a null value its value text; an absent key in getitem
// throws std::out_of_range("key not found") and a present one in Add
// std::out_of_range("key already exists"), which the guard turns into pending exceptions. A value
// codec that keeps what is stored (permission levels) refuses setitem of a present key as well.
// Keys come out in the map's order: bytewise for texts, numeric for enumerations.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "Bindings/native/ContainerElements.h"
#include "Bindings/native/WrapperSupport.h"

namespace svc::bind {

template <class Map, class Key, class Value>
struct MapOperations {
    using Iterator = typename Map::const_iterator;

    static void* New(const ContainerTexts&) {
        return guard<void*>(nullptr, [] { return static_cast<void*>(new Map()); });
    }
    static void* NewCopy(void* other, const ContainerTexts& texts) {
        if (other == nullptr) {
            raiseNullArgument(texts.container);
            return nullptr;
        }
        return guard<void*>(nullptr, [&] { return static_cast<void*>(new Map(map(other))); });
    }
    static std::size_t Size(void* self) { return map(self).size(); }
    static int32_t Empty(void* self) { return map(self).empty() ? 1 : 0; }
    static void Clear(void* self) { map(self).clear(); }
    static typename Value::Out GetItem(void* self, typename Key::In key, const ContainerTexts&) {
        using Out = typename Value::Out;
        if (nullKey(key)) return Out{};
        return guard<Out>(Out{}, [&] {
            auto found = map(self).find(Key::fromWire(key));
            if (found == map(self).end()) throw std::out_of_range("key not found");
            return Value::read(found->second);
        });
    }
    static void SetItem(void* self, typename Key::In key, typename Value::In value, const ContainerTexts& texts) {
        if (nullKey(key) || nullValue(value, texts)) return;
        guard<int>(0, [&] {
            auto copy = Value::fromWire(value);  // before the map changes: it may be one of its values
            auto stored = Key::fromWire(key);
            if (Value::kKeepsStored && map(self).count(stored) != 0)
                throw std::invalid_argument("The key already has a value: remove it first.");
            map(self).insert_or_assign(std::move(stored), std::move(copy));
            return 0;
        });
    }
    static int32_t ContainsKey(void* self, typename Key::In key, const ContainerTexts&) {
        if (nullKey(key)) return 0;
        return guard<int32_t>(0, [&] { return map(self).count(Key::fromWire(key)) != 0 ? 1 : 0; });
    }
    static void Add(void* self, typename Key::In key, typename Value::In value, const ContainerTexts& texts) {
        if (nullKey(key) || nullValue(value, texts)) return;
        guard<int>(0, [&] {
            auto stored = Key::fromWire(key);
            if (map(self).count(stored) != 0) throw std::out_of_range("key already exists");
            auto copy = Value::fromWire(value);
            map(self).emplace(std::move(stored), std::move(copy));
            return 0;
        });
    }
    static int32_t Remove(void* self, typename Key::In key, const ContainerTexts&) {
        if (nullKey(key)) return 0;
        return guard<int32_t>(0, [&] { return map(self).erase(Key::fromWire(key)) != 0 ? 1 : 0; });
    }
    static void* CreateIteratorBegin(void* self) {
        return guard<void*>(nullptr, [&] { return static_cast<void*>(new Iterator(map(self).cbegin())); });
    }
    // The caller reads exactly Size keys and changes nothing meanwhile; a read past the last key
    // (or without an iterator) is reported as invalid-operation instead of reading outside the map.
    static typename Key::Out GetNextKey(void* self, void* iterator) {
        using Out = typename Key::Out;
        return guard<Out>(Out{}, [&] {
            if (iterator == nullptr || *static_cast<Iterator*>(iterator) == map(self).cend())
                throw std::logic_error("the key iterator is past the last key");
            Iterator& at = *static_cast<Iterator*>(iterator);
            Out key = Key::read(at->first);
            ++at;
            return key;
        });
    }
    static void DestroyIterator(void* iterator) { delete static_cast<Iterator*>(iterator); }
    static void Delete(void* self) { delete static_cast<Map*>(self); }

private:
    static Map& map(void* self) { return *static_cast<Map*>(self); }

    static bool nullKey(typename Key::In key) {
        if (!Key::isNull(key)) return false;
        raiseNullString();
        return true;
    }
    static bool nullValue(typename Value::In value, const ContainerTexts& texts) {
        if (!Value::isNull(value)) return false;
        raiseNullArgument(texts.element);
        return true;
    }
};

}  // namespace svc::bind
