/*
 * Converts primitive values to byte arrays and back by copying their memory. The public overloads
 * fix the type, and two private templates turn it into a byte count: BytesOfValue passes the
 * value's address and size to BytesOfFixed, while ValueAt calls CheckRange before it copies out of
 * the array. Since nothing swaps bytes, the little-endian result rests on the assertion at the
 * end.
 */
#pragma once
// System.BitConverter: values to and from their little-endian bytes, and bytes as hex text.
#include <bit>
#include <cstdint>
#include <cstring>

#include "Platform/Managed/Text/Encoding.h"

namespace managed {

class BitConverter final : public Object {
    MANAGED_CLASS(BitConverter, Object)
public:
    static constexpr bool IsLittleEndian = true;

    static Ref<ByteArray> GetBytes(int32_t value) { return BytesOfValue(value); }
    static Ref<ByteArray> GetBytes(uint32_t value) { return BytesOfValue(value); }
    static Ref<ByteArray> GetBytes(int64_t value) { return BytesOfValue(value); }
    static Ref<ByteArray> GetBytes(uint64_t value) { return BytesOfValue(value); }
    static Ref<ByteArray> GetBytes(int16_t value) { return BytesOfValue(value); }
    static Ref<ByteArray> GetBytes(float value) { return BytesOfValue(value); }
    static Ref<ByteArray> GetBytes(double value) { return BytesOfValue(value); }
    // A bool is stored as exactly one byte, 1 or 0, independent of sizeof(bool).
    static Ref<ByteArray> GetBytes(bool value) { return BytesOfValue(static_cast<uint8_t>(value ? 1 : 0)); }

    // ArgumentNullException, ArgumentOutOfRangeException for a start outside the array,
    // ArgumentException when fewer bytes than the value's size follow it.
    static int32_t ToInt32(const Ref<ByteArray>& bytes, int32_t startIndex) { return ValueAt<int32_t>(bytes, startIndex); }
    static uint32_t ToUInt32(const Ref<ByteArray>& bytes, int32_t startIndex) { return ValueAt<uint32_t>(bytes, startIndex); }
    static int64_t ToInt64(const Ref<ByteArray>& bytes, int32_t startIndex) { return ValueAt<int64_t>(bytes, startIndex); }
    static uint64_t ToUInt64(const Ref<ByteArray>& bytes, int32_t startIndex) { return ValueAt<uint64_t>(bytes, startIndex); }
    static int16_t ToInt16(const Ref<ByteArray>& bytes, int32_t startIndex) { return ValueAt<int16_t>(bytes, startIndex); }
    static float ToSingle(const Ref<ByteArray>& bytes, int32_t startIndex) { return ValueAt<float>(bytes, startIndex); }
    static double ToDouble(const Ref<ByteArray>& bytes, int32_t startIndex) { return ValueAt<double>(bytes, startIndex); }
    // Reads a uint8_t because copying a byte such as 2 straight into a bool would be undefined;
    // any non-zero byte counts as true.
    static bool ToBoolean(const Ref<ByteArray>& bytes, int32_t startIndex) { return ValueAt<uint8_t>(bytes, startIndex) != 0; }

    // "01-AB-FF"; empty for an empty array.
    static Ref<String> ToString(const Ref<ByteArray>& bytes);
    static Ref<String> ToString(const Ref<ByteArray>& bytes, int32_t startIndex, int32_t length);
    using Object::ToString;

private:
    static Ref<ByteArray> BytesOfFixed(const void* value, int32_t size);
    static void CheckRange(const Ref<ByteArray>& bytes, int32_t startIndex, int32_t size);

    // The array length follows from T alone: 2 bytes for int16_t, 8 for double. Callers must
    // therefore pass the exact type, as an implicit widening would change the length.
    template <class T>
    static Ref<ByteArray> BytesOfValue(T value) { return BytesOfFixed(&value, sizeof(T)); }

    // CheckRange has to run first, since it rejects a null array before Data() is used and
    // guarantees sizeof(T) bytes from startIndex. memcpy allows any start, aligned or not. For
    // example, the bytes 01 02 00 00 read as int32_t give 0x0201, which is 513.
    template <class T>
    static T ValueAt(const Ref<ByteArray>& bytes, int32_t startIndex) {
        CheckRange(bytes, startIndex, sizeof(T));
        T value;
        std::memcpy(&value, bytes->Data() + startIndex, sizeof(T));
        return value;
    }
};

// On a big-endian target the build stops here, because both IsLittleEndian and the plain copies
// would be wrong.
static_assert(std::endian::native == std::endian::little, "the byte helpers assume a little-endian machine");

}  // namespace managed
