#pragma once
// One-dimensional arrays: a 32-byte header (object header, length, element size, element class)
// with the elements inline after it, so element i sits at header + i * element size.
#include <cstring>
#include <memory>
#include <type_traits>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/TypeOf.h"

namespace managed {

class ArrayBase : public Object {
public:
    using Super = Object;
    static Class* StaticClass();
    Class* GetClass() const override { return m_ArrayClass; }

    int32_t GetLength() const { return m_Length; }
    uint32_t GetElementSize() const { return m_ElementSize; }
    Class* GetElementClass() const { return m_ArrayClass->GetElementClass(); }
    void* GetData() { return reinterpret_cast<char*>(this) + kHeaderSize; }
    const void* GetData() const { return reinterpret_cast<const char*>(this) + kHeaderSize; }
    void* GetElementAddress(int32_t index) { return static_cast<char*>(GetData()) + static_cast<std::size_t>(index) * m_ElementSize; }
    // Throws IndexOutOfRangeException unless 0 <= index < length.
    void CheckIndex(int32_t index) const;

    void VisitReferences(ReferenceVisitor visit, void* context) const override;

    static constexpr std::size_t kHeaderSize = 32;

    // Releases the elements of an array of references, first to last: one body for every
    // element class, so that an array type's own destructor only destroys values that need it.
    ~ArrayBase() override;

protected:
    // With `zeroElements` the elements start as zero bytes (see Array).
    ArrayBase(Class* arrayClass, int32_t length, uint32_t elementSize, bool zeroElements)
        : m_Length(length), m_ElementSize(elementSize), m_ArrayClass(arrayClass) {
        if (zeroElements) std::memset(GetData(), 0, static_cast<std::size_t>(length) * elementSize);
    }
    int32_t m_Length;
    uint32_t m_ElementSize;
    Class* m_ArrayClass;
};

static_assert(sizeof(ArrayBase) == ArrayBase::kHeaderSize, "the array header is 32 bytes");

namespace detail {
[[noreturn]] void ThrowNegativeArrayLength();
// The bytes after the header of an array of `length` elements of `elementSize` bytes;
// ArgumentOutOfRangeException for a negative length.
std::size_t ArrayPayloadBytes(int32_t length, std::size_t elementSize);

// Elements whose construction is all zero bytes and whose destruction is nothing or a release:
// arrays of them share one body for both instead of one per element type.
template <class T>
constexpr bool kZeroFilledElement = IsRef<T>::value || (std::is_trivially_default_constructible_v<T> &&
                                                         std::is_trivially_destructible_v<T>);
}  // namespace detail

// Elements are Ref<T> for arrays of objects (8-byte slots) and T for value types.
template <class T>
class Array final : public ArrayBase {
public:
    using Super = ArrayBase;
    static Class* StaticClass() { return ClassOf<T>()->GetArrayClass(); }

    static Ref<Array> New(int32_t length) { return Create(StaticClass(), length); }
    // Elements left as the allocator gave them, for a caller that writes every one before the
    // array is seen: a large buffer is not filled twice.
    static Ref<Array> NewUnfilled(int32_t length) {
        static_assert(!IsRef<T>::value && std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                      "only plain values may start unset");
        Array* array = new (ExtraBytes{detail::ArrayPayloadBytes(length, sizeof(T))}) Array(StaticClass(), length, false);
        detail::InitializeObjectHeader(array, StaticClass());
        return Ref<Array>::Adopt(array);
    }
    static Ref<ArrayBase> CreateUntyped(Class* arrayClass, int32_t length) { return Create(arrayClass, length); }

    T& operator[](int32_t index) { CheckIndex(index); return Data()[index]; }
    const T& operator[](int32_t index) const { CheckIndex(index); return Data()[index]; }
    T* Data() { return static_cast<T*>(GetData()); }
    const T* Data() const { return static_cast<const T*>(GetData()); }
    T* begin() { return Data(); }
    T* end() { return Data() + m_Length; }

    // Kept out of the deleting destructor, which then only calls it and frees: an array type's
    // destructors are generated in every unit that names the type.
    [[gnu::noinline]] ~Array() override {
        if constexpr (!IsRef<T>::value && !std::is_trivially_destructible_v<T>) std::destroy_n(Data(), m_Length);
    }

private:
    Array(Class* arrayClass, int32_t length) : ArrayBase(arrayClass, length, sizeof(T), detail::kZeroFilledElement<T>) {
        if constexpr (!detail::kZeroFilledElement<T>) std::uninitialized_value_construct_n(Data(), length);
    }
    Array(Class* arrayClass, int32_t length, bool zeroElements) : ArrayBase(arrayClass, length, sizeof(T), zeroElements) {}

    static Ref<Array> Create(Class* arrayClass, int32_t length) {
        static_assert(alignof(T) <= kHeaderSize, "elements follow the 32-byte header");
        Array* array = new (ExtraBytes{detail::ArrayPayloadBytes(length, sizeof(T))}) Array(arrayClass, length);
        detail::InitializeObjectHeader(array, arrayClass);
        return Ref<Array>::Adopt(array);
    }
};

}  // namespace managed
