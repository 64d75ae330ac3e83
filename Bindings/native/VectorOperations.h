/*
 * Each operation receives its vector as an untyped pointer, casts it back through list and does
 * its work inside guard, so an error becomes a report and a neutral result. Elements cross the
 * boundary through the codec: fromWire turns an incoming value into a stored one, while copy and
 * read produce outgoing ones. New, NewCopy, NewCapacity, GetRange and Repeat return a vector on
 * the heap that the caller owns and must hand to Delete. The vector pointer itself is not checked
 * for null here, so the calling wrapper has to do that first.
 */
#pragma once
// The vector operation set (22 operations, 26 with the searches) over one native vector type and
// its element codec. The generated wrappers of a vector container call these one to one.
//
// Null arguments are reported first (the element text, the container text); the index, count
// and capacity checks then throw std::out_of_range ("index", "count", "capacity") or
// std::invalid_argument ("invalid range"), which the guard turns into pending exceptions. A
// failed check changes nothing. Sums of an index and a count are formed in 64 bits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "Bindings/native/ContainerElements.h"
#include "Bindings/native/WrapperSupport.h"

namespace svc::bind {

// Element supplies In, Out, isNull, fromWire, copy and read. Contains, IndexOf, LastIndexOf and
// Remove also compare elements with ==; as members of a template are compiled only when used, a
// type without == can still use the other 22.
template <class Vector, class Element>
struct VectorOperations {
    using In = typename Element::In;
    using Out = typename Element::Out;

    static void Clear(void* self) {
        guard([&] { list(self).clear(); });
    }
    static void Add(void* self, In value, const ContainerTexts& texts) {
        if (nullElement(value, texts)) return;
        guard([&] {
            auto copy = Element::fromWire(value);  // before the vector moves: it may be one of its elements
            list(self).push_back(std::move(copy));
        });
    }
    static std::size_t Size(void* self) { return list(self).size(); }
    static std::size_t Capacity(void* self) { return list(self).capacity(); }
    // Only capacity changes, never size, and a value below the present capacity has no effect. A
    // request beyond what the vector can hold throws std::length_error, which is reported as
    // invalid-operation.
    static void Reserve(void* self, uint32_t n, const ContainerTexts&) {
        guard([&] { list(self).reserve(n); });
    }
    static void* New(const ContainerTexts&) {
        return guard<void*>(nullptr, [] { return static_cast<void*>(new Vector()); });
    }
    static void* NewCopy(void* other, const ContainerTexts& texts) {
        if (nullContainer(other, texts)) return nullptr;
        return guard<void*>(nullptr, [&] { return static_cast<void*>(new Vector(list(other))); });
    }
    static void* NewCapacity(int32_t capacity, const ContainerTexts&) {
        return guard<void*>(nullptr, [&] {
            // Must come before the cast: -1 as std::size_t would be an enormous capacity. Zero is
            // accepted.
            if (capacity < 0) throw std::out_of_range("capacity");
            auto* made = new Vector();
            made->reserve(static_cast<std::size_t>(capacity));
            return static_cast<void*>(made);
        });
    }
    // Differs from GetItem only in the codec call, copy instead of read. The index is checked
    // first because operator[] does no check of its own; a bad one yields an empty Out.
    static Out GetItemCopy(void* self, int32_t index, const ContainerTexts&) {
        return guard<Out>(Out{}, [&] { return Element::copy(list(self)[checkedElement(self, index)]); });
    }
    static Out GetItem(void* self, int32_t index, const ContainerTexts&) {
        return guard<Out>(Out{}, [&] { return Element::read(list(self)[checkedElement(self, index)]); });
    }
    static void SetItem(void* self, int32_t index, In value, const ContainerTexts& texts) {
        if (nullElement(value, texts)) return;
        guard([&] {
            // Converted before the index is checked, so a value that fails to convert is reported
            // ahead of a bad index. Either failure leaves the vector as it was.
            auto copy = Element::fromWire(value);
            list(self)[checkedElement(self, index)] = std::move(copy);
        });
    }
    static void AddRange(void* self, void* values, const ContainerTexts& texts) {
        if (nullContainer(values, texts)) return;
        guard([&] {
            // insert must not be given iterators into the vector it is changing. With the copy,
            // [1, 2] added to itself gives [1, 2, 1, 2].
            Vector source = list(values);  // as it stood, also when it is this vector
            list(self).insert(list(self).end(), source.begin(), source.end());
        });
    }
    static void* GetRange(void* self, int32_t index, int32_t count, const ContainerTexts&) {
        return guard<void*>(nullptr, [&] {
            // Guards the iterator arithmetic below. With five elements, index 1 and count 3 copy
            // elements 1 to 3; index 5 and count 0 give an empty vector.
            checkRange(self, index, count);
            auto begin = list(self).begin() + index;
            return static_cast<void*>(new Vector(begin, begin + count));
        });
    }
    static void Insert(void* self, int32_t index, In value, const ContainerTexts& texts) {
        if (nullElement(value, texts)) return;
        guard([&] {
            // An index equal to the size is valid here and appends.
            checkPosition(self, index);
            auto copy = Element::fromWire(value);
            list(self).insert(list(self).begin() + index, std::move(copy));
        });
    }
    static void InsertRange(void* self, int32_t index, void* values, const ContainerTexts& texts) {
        if (nullContainer(values, texts)) return;
        guard([&] {
            checkPosition(self, index);
            // Copied for the same reason as in AddRange: [1, 2] inserted into itself at 1 gives
            // [1, 1, 2, 2].
            Vector source = list(values);
            list(self).insert(list(self).begin() + index, source.begin(), source.end());
        });
    }
    static void RemoveAt(void* self, int32_t index, const ContainerTexts&) {
        // Uses the strict element check, not the position check, because erasing at end() is
        // undefined.
        guard([&] { list(self).erase(list(self).begin() + checkedElement(self, index)); });
    }
    static void RemoveRange(void* self, int32_t index, int32_t count, const ContainerTexts&) {
        guard([&] {
            checkRange(self, index, count);
            auto begin = list(self).begin() + index;
            list(self).erase(begin, begin + count);
        });
    }
    static void* Repeat(In value, int32_t count, const ContainerTexts& texts) {
        // A null element is reported even when count is 0; for any other element a count of 0
        // gives an empty vector. The value is converted once and then copied into each place.
        if (nullElement(value, texts)) return nullptr;
        return guard<void*>(nullptr, [&] {
            if (count < 0) throw std::out_of_range("count");
            return static_cast<void*>(new Vector(static_cast<std::size_t>(count), Element::fromWire(value)));
        });
    }
    static void Reverse(void* self) {
        guard([&] { std::reverse(list(self).begin(), list(self).end()); });
    }
    static void ReverseRange(void* self, int32_t index, int32_t count, const ContainerTexts&) {
        guard([&] {
            // With [1, 2, 3, 4], index 1 and count 2 leave [1, 3, 2, 4].
            checkRange(self, index, count);
            auto begin = list(self).begin() + index;
            std::reverse(begin, begin + count);
        });
    }
    static void SetRange(void* self, int32_t index, void* values, const ContainerTexts& texts) {
        if (nullContainer(values, texts)) return;
        guard([&] {
            Vector source = list(values);
            // Overwrites in place and never grows the vector, so the whole source has to fit. With
            // five elements, two values fit at index 3 (3 + 2 = 5) but not at 4 (6), and the
            // overrun is reported as "index", not as an invalid range.
            if (index < 0 || static_cast<int64_t>(index) + static_cast<int64_t>(source.size()) > size(self))
                throw std::out_of_range("index");
            std::copy(source.begin(), source.end(), list(self).begin() + index);
        });
    }
    static int32_t Contains(void* self, In value, const ContainerTexts& texts) {
        // IndexOf answers 0 for a null element, which reads like a match at the front; the second
        // test turns that into 0 for "not contained". IndexOf has already reported the null by
        // then.
        return IndexOf(self, value, texts) >= 0 && !Element::isNull(value) ? 1 : 0;
    }
    static int32_t IndexOf(void* self, In value, const ContainerTexts& texts) {
        if (nullElement(value, texts)) return 0;
        return guard<int32_t>(0, [&] {
            auto wanted = Element::fromWire(value);
            auto found = std::find(list(self).begin(), list(self).end(), wanted);
            return found == list(self).end() ? -1 : static_cast<int32_t>(found - list(self).begin());
        });
    }
    static int32_t LastIndexOf(void* self, In value, const ContainerTexts& texts) {
        if (nullElement(value, texts)) return 0;
        return guard<int32_t>(0, [&] {
            auto wanted = Element::fromWire(value);
            auto found = std::find(list(self).rbegin(), list(self).rend(), wanted);
            // Turns the reverse position into a forward one. With four elements and the last match
            // at index 2, rend() - found is 3, and taking off 1 gives 2.
            return found == list(self).rend() ? -1 : static_cast<int32_t>(list(self).rend() - found - 1);
        });
    }
    static int32_t Remove(void* self, In value, const ContainerTexts& texts) {
        if (nullElement(value, texts)) return 0;
        return guard<int32_t>(0, [&] {
            auto wanted = Element::fromWire(value);
            auto found = std::find(list(self).begin(), list(self).end(), wanted);
            if (found == list(self).end()) return 0;
            // Only the first match goes; later equal elements move down one place and stay.
            list(self).erase(found);
            return 1;
        });
    }
    // The pointer must come from one of the creating operations for this same Vector type, as the
    // cast decides which destructor runs. Null is harmless to delete.
    static void Delete(void* self) { delete static_cast<Vector*>(self); }

private:
    static Vector& list(void* self) { return *static_cast<Vector*>(self); }
    // Signed, so that comparing it with an int32_t index does not turn a negative index into a
    // large unsigned number.
    static int64_t size(void* self) { return static_cast<int64_t>(list(self).size()); }

    static bool nullElement(In value, const ContainerTexts& texts) {
        if (!Element::isNull(value)) return false;
        raiseNullArgument(texts.element);
        return true;
    }
    static bool nullContainer(void* container, const ContainerTexts& texts) {
        if (container != nullptr) return false;
        raiseNullArgument(texts.container);
        return true;
    }
    // 0 <= index < size.
    static std::size_t checkedElement(void* self, int32_t index) {
        if (index < 0 || index >= size(self)) throw std::out_of_range("index");
        return static_cast<std::size_t>(index);
    }
    // 0 <= index <= size.
    static void checkPosition(void* self, int32_t index) {
        if (index < 0 || index > size(self)) throw std::out_of_range("index");
    }
    // The range rule: the index, then the count, then both against the size.
    static void checkRange(void* self, int32_t index, int32_t count) {
        if (index < 0) throw std::out_of_range("index");
        if (count < 0) throw std::out_of_range("count");
        // With three elements, index 2 and count 2 reach 4 and fail, while index 3 and count 0
        // pass as an empty range at the end.
        if (index > size(self) || static_cast<int64_t>(index) + count > size(self)) throw std::invalid_argument("invalid range");
    }
};

}  // namespace svc::bind
