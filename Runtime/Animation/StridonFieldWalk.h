#pragma once
// What every walk over an animation constant's records shares, for the three transfer kinds:
// nodes, which matter only to the type tree, plain values, vectors, transforms and fixed arrays.
// The clip's muscle constant and the animator's constants build their own walks on it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Animator/Stridon/Float4.h"
#include "Runtime/Animator/Stridon/Xform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

template <class Transfer>
class StridonFieldWalk
{
public:
    static constexpr bool kTree = std::is_same_v<Transfer, TypeTreeTransfer>;
    static constexpr bool kRead = std::is_same_v<Transfer, BinaryReadTransfer>;

    explicit StridonFieldWalk(Transfer& transfer) : t(transfer) {}

    void Begin(const char* name, const char* type, int32_t flags = kNoFieldFlags)
    {
        if constexpr (kTree)
            t.BeginTransfer(name, type, nullptr, flags);
    }
    void End()
    {
        if constexpr (kTree)
            t.EndTransfer();
    }
    template <class T>
    void Value(T& value, const char* name)
    {
        t.Transfer(value, name);
    }
    void Float4(stridon::float4& v, const char* name)
    {
        Begin(name, "float4");
        Value(v.x, "x");
        Value(v.y, "y");
        Value(v.z, "z");
        Value(v.w, "w");
        End();
    }
    void Xform(stridon::xform& x, const char* name)
    {
        Begin(name, "xform");
        Float4(x.t, "t");
        Float4(x.q, "q");
        Float4(x.s, "s");
        End();
    }

    // A fixed array stored with its capacity as count: the writer stores all of it, the reader
    // takes at most the capacity and skips what is stored beyond it.
    template <class E, size_t N, class Element>
    void StaticVector(std::array<E, N>& values, const char* name, const char* elementType, size_t elementSize,
                      Element element)
    {
        Begin(name, "staticvector");
        if constexpr (kTree)
        {
            t.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
            Begin("data", elementType);
            element(values[0]);
            End();
            t.EndArrayTransfer();
        }
        else if constexpr (kRead)
        {
            int32_t count = 0;
            ok = t.ReadArraySize(count, elementSize) && ok;
            E skipped{};
            for (int32_t i = 0; i < count; ++i)
                element(static_cast<size_t>(i) < N ? values[static_cast<size_t>(i)] : skipped);
        }
        else
        {
            t.WriteArraySize(static_cast<int32_t>(N));
            for (E& value : values)
                element(value);
        }
        End();
    }

    Transfer& t;
    // Cleared by a count the remaining bytes cannot back, or a record that could not be made.
    bool ok = true;
};
