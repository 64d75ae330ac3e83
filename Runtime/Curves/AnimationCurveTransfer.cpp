// The stored form of curves: the keys as one block (four floats each for float
// curves, 10 for vector and 13 for quaternion curves), then the two infinity modes.

#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// Describes the layout that TransferRead and TransferWrite use, so the three must keep the same
// fields in the same order: keys, pre-infinity, post-infinity.
template <>
void AnimationCurveTpl<float>::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.SetVersion(2);
    transfer.BeginTransfer("m_Curve", "vector", &m_Curve, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    // A sample key that only lends its fields to the description. One "data" node stands for every
    // element, so the tree does not depend on how many keys the curve has.
    Keyframe key;
    transfer.BeginTransfer("data", "Keyframe", nullptr, kNoFieldFlags);
    // These four fields follow the member order of Keyframe. The keys are copied as one memory
    // block, so reordering the struct would change the stored data and this list would have to
    // change with it.
    transfer.Transfer(key.time, "time");
    transfer.Transfer(key.value, "value");
    transfer.Transfer(key.inSlope, "inSlope");
    transfer.Transfer(key.outSlope, "outSlope");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}

// Replaces the whole curve with the stored one. Keys keep the order they have in the stream;
// nothing is sorted here.
template <>
void AnimationCurveTpl<float>::TransferRead(BinaryReadTransfer& transfer)
{
    int32_t count = 0;
    transfer.ReadArraySize(count, sizeof(Keyframe));
    // The vector must have its final size before the block is read, because ReadDirect fills the
    // elements in place. Three keys take 3 * 16 = 48 bytes.
    m_Curve.resize(static_cast<size_t>(count));
    // An empty curve has no key block, and data() of an empty vector may be null.
    if (count > 0)
        transfer.ReadDirect(m_Curve.data(), m_Curve.size() * sizeof(Keyframe));
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    // The caches may still hold a cubic of the keys that were just replaced, so they are reset
    // once everything is read.
    InitCache();
}

// Mirrors TransferRead step by step. The count is written even when it is 0, since the reader
// expects it; only the key block is left out.
template <>
void AnimationCurveTpl<float>::TransferWrite(BinaryWriteTransfer& transfer) const
{
    transfer.WriteArraySize(static_cast<int32_t>(m_Curve.size()));
    if (!m_Curve.empty())
        transfer.WriteDirect(m_Curve.data(), m_Curve.size() * sizeof(Keyframe));
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}

namespace curvetransfer_detail
{
// Vector and quaternion values: a node of their type with one float child per component.
constexpr int32_t kVectorNodeFlag = 0x200000;

// Overloaded on the value type, so DescribeCurve can call it without knowing which type it has.
// The children stand in memory order, which the raw key block relies on: three floats, 12 bytes
// for each of value, inSlope and outSlope.
void DescribeValue(TypeTreeTransfer& transfer, const Vector3f& value, const char* name)
{
    transfer.BeginTransfer(name, "Vector3f", &value, kNoFieldFlags);
    transfer.AddActiveMetaFlags(kVectorNodeFlag);
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    transfer.Transfer(value.z, "z");
    transfer.EndTransfer();
}

// The same for rotations, with w last: four floats, 16 bytes for each of the three values in a
// key.
void DescribeValue(TypeTreeTransfer& transfer, const Quaternionf& value, const char* name)
{
    transfer.BeginTransfer(name, "Quaternionf", &value, kNoFieldFlags);
    transfer.AddActiveMetaFlags(kVectorNodeFlag);
    transfer.Transfer(value.x, "x");
    transfer.Transfer(value.y, "y");
    transfer.Transfer(value.z, "z");
    transfer.Transfer(value.w, "w");
    transfer.EndTransfer();
}

// Shared by vector and quaternion curves. The keys and modes are handed in by reference because
// they are private to the curve. T cannot be deduced from the nested KeyframeContainer type, so
// callers must name it, as in DescribeCurve<Vector3f>.
template <class T>
void DescribeCurve(TypeTreeTransfer& transfer, const typename AnimationCurveTpl<T>::KeyframeContainer& keys,
                   const int& preInfinity, const int& postInfinity)
{
    constexpr int32_t kArrayFlag = 1;
    transfer.SetVersion(2);
    // Here the array and both infinity modes carry kArrayFlag, while the float curve describes the
    // same fields without it; the two descriptions are not interchangeable.
    transfer.BeginTransfer("m_Curve", "vector", &keys, kArrayFlag);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    // A sample key again, needed only for the types and names of its fields.
    KeyframeTpl<T> key;
    transfer.BeginTransfer("data", "Keyframe", nullptr, kNoFieldFlags);
    transfer.Transfer(key.time, "time");
    DescribeValue(transfer, key.value, "value");
    DescribeValue(transfer, key.inSlope, "inSlope");
    DescribeValue(transfer, key.outSlope, "outSlope");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.Transfer(preInfinity, "m_PreInfinity", kArrayFlag);
    transfer.Transfer(postInfinity, "m_PostInfinity", kArrayFlag);
}
}  // namespace curvetransfer_detail

// Writes the three explicit specialisations for one value type, with the same read and write steps
// as the float curve. KeyframeType resolves to the key of the curve being specialised, so the byte
// counts follow T. A // comment inside the macro would swallow the lines joined to it by the
// backslashes.
#define DEFINE_KEYED_CURVE_TRANSFERS(T)                                                                   \
    template <>                                                                                           \
    void AnimationCurveTpl<T>::TransferTypeTree(TypeTreeTransfer& transfer)                               \
    {                                                                                                     \
        curvetransfer_detail::DescribeCurve<T>(transfer, m_Curve, m_PreInfinity, m_PostInfinity);         \
    }                                                                                                     \
    template <>                                                                                           \
    void AnimationCurveTpl<T>::TransferRead(BinaryReadTransfer& transfer)                                 \
    {                                                                                                     \
        int32_t count = 0;                                                                                \
        transfer.ReadArraySize(count, sizeof(KeyframeType));                                              \
        m_Curve.resize(static_cast<size_t>(count));                                                       \
        if (count > 0)                                                                                    \
            transfer.ReadDirect(m_Curve.data(), m_Curve.size() * sizeof(KeyframeType));                   \
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");                                                \
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");                                              \
        InitCache();                                                                                      \
    }                                                                                                     \
    template <>                                                                                           \
    void AnimationCurveTpl<T>::TransferWrite(BinaryWriteTransfer& transfer) const                         \
    {                                                                                                     \
        transfer.WriteArraySize(static_cast<int32_t>(m_Curve.size()));                                    \
        if (!m_Curve.empty())                                                                             \
            transfer.WriteDirect(m_Curve.data(), m_Curve.size() * sizeof(KeyframeType));                  \
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");                                                \
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");                                              \
    }

// Keys are read and written as raw memory, so padding or an added field would silently change the
// stored form. A vector key is 4 + 3 * 12 = 40 bytes.
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40, "vector keys are stored as 40 bytes");
// A quaternion key is 4 + 3 * 16 = 52 bytes.
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52, "quaternion keys are stored as 52 bytes");
// Expanded at global scope, because a member specialisation must be defined in a namespace that
// encloses its class template.
DEFINE_KEYED_CURVE_TRANSFERS(Vector3f)
DEFINE_KEYED_CURVE_TRANSFERS(Quaternionf)
