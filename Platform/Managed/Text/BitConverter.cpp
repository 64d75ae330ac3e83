/*
 * Registers System.BitConverter and holds the parts of it that do not depend on the value's type:
 * copying raw bytes into a new array, checking a read position, and formatting bytes as hex. The
 * typed GetBytes and To... methods in the header funnel into BytesOfFixed and CheckRange, so the
 * argument errors for reading values are decided here.
 */
#include "Platform/Managed/Text/BitConverter.h"

#include "Platform/Managed/Exception.h"

MANAGED_REGISTER(managed::BitConverter, ::managed::kCorlibImageName, "System", "BitConverter")
{
    using B = const ::managed::Ref<::managed::ByteArray>&;
    using Bytes = ::managed::Ref<::managed::ByteArray>;
    builder.Abstract().Sealed();
    // The cast picks one overload; the bare name GetBytes would be ambiguous as a template
    // argument. A new overload needs its own line here to be reachable by name.
    builder.Method<static_cast<Bytes (*)(int32_t)>(&Self::GetBytes)>("GetBytes");
    builder.Method<static_cast<Bytes (*)(uint32_t)>(&Self::GetBytes)>("GetBytes");
    builder.Method<static_cast<Bytes (*)(int64_t)>(&Self::GetBytes)>("GetBytes");
    builder.Method<static_cast<Bytes (*)(uint64_t)>(&Self::GetBytes)>("GetBytes");
    builder.Method<static_cast<Bytes (*)(int16_t)>(&Self::GetBytes)>("GetBytes");
    builder.Method<static_cast<Bytes (*)(float)>(&Self::GetBytes)>("GetBytes");
    builder.Method<static_cast<Bytes (*)(double)>(&Self::GetBytes)>("GetBytes");
    builder.Method<static_cast<Bytes (*)(bool)>(&Self::GetBytes)>("GetBytes");
    MANAGED_METHOD(ToInt32);
    MANAGED_METHOD(ToUInt32);
    MANAGED_METHOD(ToInt64);
    MANAGED_METHOD(ToUInt64);
    MANAGED_METHOD(ToInt16);
    MANAGED_METHOD(ToSingle);
    MANAGED_METHOD(ToDouble);
    MANAGED_METHOD(ToBoolean);
    builder.Method<static_cast<::managed::Ref<::managed::String> (*)(B)>(&Self::ToString)>("ToString");
    builder.Method<static_cast<::managed::Ref<::managed::String> (*)(B, int32_t, int32_t)>(&Self::ToString)>("ToString");
}

namespace managed {

Ref<ByteArray> BitConverter::BytesOfFixed(const void* value, int32_t size) {
    Ref<ByteArray> bytes = ByteArray::New(size);
    std::memcpy(bytes->Data(), value, static_cast<std::size_t>(size));
    return bytes;
}

void BitConverter::CheckRange(const Ref<ByteArray>& bytes, int32_t startIndex, int32_t size) {
    if (bytes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: value");
    // A start equal to the length is refused, so an empty array fails here for every start index.
    if (startIndex < 0 || startIndex >= bytes->GetLength())
        Throw<ArgumentOutOfRangeException>("Index was out of range. Must be non-negative and less than the size of the collection.\nParameter name: startIndex");
    // Comparing against length minus size avoids a sum that could overflow. With 6 bytes and a
    // size of 4, start 2 passes and start 3 throws; with 2 bytes the limit is -2, so even start 0
    // throws.
    if (startIndex > bytes->GetLength() - size)
        Throw<ArgumentException>("Destination array is not long enough to copy all the items in the collection. Check array index and length.");
}

Ref<String> BitConverter::ToString(const Ref<ByteArray>& bytes) {
    if (bytes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: value");
    return ToString(bytes, 0, bytes->GetLength());
}

Ref<String> BitConverter::ToString(const Ref<ByteArray>& bytes, int32_t startIndex, int32_t length) {
    if (bytes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: value");
    // length is known to be non-negative before the subtraction, so it cannot overflow. Unlike
    // CheckRange, this accepts a start equal to the array length when length is 0, which lets the
    // one-argument form return empty text for an empty array.
    if (startIndex < 0 || length < 0 || startIndex > bytes->GetLength() - length)
        Throw<ArgumentOutOfRangeException>("Index and length must refer to a location within the array.");
    static const char kHex[] = "0123456789ABCDEF";
    std::u16string text;
    for (int32_t i = 0; i < length; ++i) {
        if (i > 0) text += u'-';
        uint8_t byte = bytes->Data()[startIndex + i];
        // The high nibble goes first: 0xAB gives "A" from 0xAB >> 4 = 10, then "B" from 0xAB & 0xF
        // = 11.
        text += static_cast<char16_t>(kHex[byte >> 4]);
        text += static_cast<char16_t>(kHex[byte & 0xF]);
    }
    return String::New(text);
}

}  // namespace managed
