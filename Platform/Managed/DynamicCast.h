#pragma once
// DynamicCast<T>(object): dynamic_cast<T*> that remembers, per thread, its answer for the class
// last seen. A dynamic_cast walks the class's type information (string compares included) and
// costs tens of nanoseconds; script code casts the same class again and again at one place
// (a component lookup, a property that returns a transform), which then costs a compare.
//
// It answers exactly as dynamic_cast: the answer depends only on the object's vtable pointer
// (its dynamic class and the place of the U part in it), which the memory is keyed on.
#include <cstddef>
#include <type_traits>

namespace managed::detail {

template <class T, class U>
T* DynamicCast(U* object) {
    static_assert(std::is_polymorphic_v<U>, "a dynamic cast needs a polymorphic source");
    if constexpr (std::is_convertible_v<U*, T*>) {
        return object;
    } else {
        struct Last {
            const void* vtable = nullptr;
            std::ptrdiff_t offset = 0;
            bool found = false;
        };
        static thread_local Last t_Last;
        if (object == nullptr) return nullptr;
        // Every polymorphic class keeps its vtable pointer at offset 0.
        const void* vtable = *reinterpret_cast<const void* const*>(object);
        if (vtable != t_Last.vtable) [[unlikely]] {
            T* found = dynamic_cast<T*>(object);
            t_Last.vtable = vtable;
            t_Last.found = found != nullptr;
            t_Last.offset = found != nullptr ? reinterpret_cast<const char*>(found) - reinterpret_cast<const char*>(object)
                                             : 0;
        }
        if (!t_Last.found) return nullptr;
        using Byte = std::conditional_t<std::is_const_v<U>, const char, char>;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(object) + t_Last.offset);
    }
}

}  // namespace managed::detail
