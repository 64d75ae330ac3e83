#pragma once
// One walk over an animation constant's records for the three transfer kinds: nodes matter only
// to the type tree, allocation and count checks only to reading. Arrays are a 32-bit count, then
// the elements; a link (offset pointer) is its target's fields inline, a missing target written
// as a default record; reading always makes the target. Counts that the remaining bytes cannot
// back, and arrays that share one count but store different ones, clear `ok`: the caller then
// refuses the whole constant.

#include <array>
#include <cstdint>
#include <new>
#include <type_traits>

#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/Float4.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"
#include "Runtime/Animator/Stridon/Xform.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// The flag that vector and colour nodes of a type tree carry.
inline constexpr int32_t kVectorNodeFlag = 0x200000;

template <class Transfer>
class ConstantWalk
{
public:
    static constexpr bool kTree = std::is_same_v<Transfer, TypeTreeTransfer>;
    static constexpr bool kRead = std::is_same_v<Transfer, BinaryReadTransfer>;

    ConstantWalk(Transfer& transfer, stridon::memory::Allocator* allocator) : t(transfer), m_Allocator(allocator) {}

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
    void Version(int32_t version)
    {
        if constexpr (kTree)
            t.SetVersion(version);
    }
    void Align() { t.Align(); }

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
    void Float2(stridon::float2& v, const char* name)
    {
        Begin(name, "Vector2f", kVectorNodeFlag);
        Value(v.x, "x");
        Value(v.y, "y");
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

    // An array of elements walked by `element`; minimumSize is the fewest bytes one stores.
    template <class E, class Element>
    void Array(stridon::BlobArray<E>& values, const char* name, const char* elementType, size_t minimumSize,
               Element element)
    {
        Elements(values.count, values.data, name, elementType, minimumSize, element);
    }

    // An array whose count another array of the record shares: the first one read sets the
    // count, the second must store the same.
    template <class E, class Element>
    void SharedCountArray(uint32_t& sharedCount, stridon::OffsetPtr<E>& data, bool first, const char* name,
                          const char* elementType, size_t minimumSize, Element element)
    {
        uint32_t count = sharedCount;
        Elements(count, data, name, elementType, minimumSize, element);
        if constexpr (kRead)
        {
            if (first)
                sharedCount = count;
            else if (count != sharedCount)
                ok = false;
        }
    }

    // The record a link leads to, inline.
    template <class Record, class Fields>
    void Link(stridon::OffsetPtr<Record>& link, const char* name, const char* type, Fields fields)
    {
        Begin(name, "OffsetPtr");
        Target(link, type, fields);
        End();
    }

    // An array of links: a count, then each linked record inline.
    template <class Record, class Fields>
    void LinkArray(stridon::BlobArray<stridon::OffsetPtr<Record>>& links, const char* name, const char* type,
                   size_t minimumSize, Fields fields)
    {
        Array(links, name, "OffsetPtr", minimumSize,
              [this, type, &fields](stridon::OffsetPtr<Record>& link) { Target(link, type, fields); });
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
    bool ok = true;

private:
    template <class E, class Element>
    void Elements(uint32_t& count, stridon::OffsetPtr<E>& data, const char* name, const char* elementType,
                  size_t minimumSize, Element& element)
    {
        Begin(name, "vector");
        if constexpr (kTree)
        {
            t.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
            E sample{};
            Begin("data", elementType);
            element(sample);
            End();
            t.EndArrayTransfer();
        }
        else if constexpr (kRead)
        {
            int32_t stored = 0;
            ok = t.ReadArraySize(stored, minimumSize) && ok;
            stridon::BlobArray<E> array;
            if (!array.Allocate(*m_Allocator, static_cast<uint32_t>(stored)))
            {
                ok = false;
                stored = 0;
            }
            data.Set(array.begin());
            count = array.count;
            E* elements = data.Get();
            for (uint32_t i = 0; i < count; ++i)
                element(elements[i]);
        }
        else
        {
            t.WriteArraySize(static_cast<int32_t>(count));
            E* elements = data.Get();
            for (uint32_t i = 0; i < count; ++i)
                element(elements[i]);
        }
        End();
    }

    template <class Record, class Fields>
    void Target(stridon::OffsetPtr<Record>& link, const char* type, Fields& fields)
    {
        Begin("data", type);
        if (Record* record = link.Get())
        {
            fields(*record);
        }
        else if constexpr (kRead)
        {
            void* memory = m_Allocator->Allocate(sizeof(Record), alignof(Record));
            if (memory != nullptr)
            {
                Record* made = new (memory) Record();
                link.Set(made);
                fields(*made);
            }
            else
            {
                ok = false;
                Record standIn;
                fields(standIn);
            }
        }
        else
        {
            Record standIn;
            fields(standIn);
        }
        End();
    }

    stridon::memory::Allocator* m_Allocator;
};
