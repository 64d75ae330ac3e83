#pragma once
// One walk over an animator constant's records for the three transfer kinds, on the fields every
// such walk shares (StridonFieldWalk): allocation and count checks matter only to reading. Arrays are a 32-bit count, then
// the elements; a link (offset pointer) is its target's fields inline, a missing target written
// as a default record; reading always makes the target. Counts that the remaining bytes cannot
// back, and arrays that share one count but store different ones, clear `ok`: the caller then
// refuses the whole constant.

#include <cstdint>
#include <new>

#include "Runtime/Animation/StridonFieldWalk.h"
#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/BlobArray.h"
#include "Runtime/Animator/Stridon/Float4.h"
#include "Runtime/Animator/Stridon/OffsetPtr.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// The flag that vector and colour nodes of a type tree carry.
inline constexpr int32_t kVectorNodeFlag = 0x200000;

template <class Transfer>
class ConstantWalk : public StridonFieldWalk<Transfer>
{
public:
    using Base = StridonFieldWalk<Transfer>;
    using Base::Begin;
    using Base::End;
    using Base::kRead;
    using Base::kTree;
    using Base::ok;
    using Base::t;
    using Base::Value;

    ConstantWalk(Transfer& transfer, stridon::memory::Allocator* allocator) : Base(transfer), m_Allocator(allocator) {}

    void Version(int32_t version)
    {
        if constexpr (kTree)
            t.SetVersion(version);
    }
    void Align() { t.Align(); }

    void Float2(stridon::float2& v, const char* name)
    {
        Begin(name, "Vector2f", kVectorNodeFlag);
        Value(v.x, "x");
        Value(v.y, "y");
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
