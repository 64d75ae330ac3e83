#include "Platform/Managed/Text/Encoding.h"

#include <cstring>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Utf.h"

MANAGED_REGISTER(managed::Encoding, ::managed::kCorlibImageName, "System.Text", "Encoding")
{
    builder.Serializable();
    using B = const ::managed::Ref<::managed::ByteArray>&;
    MANAGED_METHOD(get_UTF8);
    MANAGED_METHOD(get_Unicode);
    MANAGED_METHOD(get_BigEndianUnicode);
    MANAGED_METHOD(get_ASCII);
    MANAGED_METHOD(GetEncoding);
    MANAGED_METHOD(GetBytes);
    builder.Method<static_cast<::managed::Ref<::managed::String> (Self::*)(B)>(&Self::GetString)>("GetString");
    builder.Method<static_cast<::managed::Ref<::managed::String> (Self::*)(B, int32_t, int32_t)>(&Self::GetString)>("GetString");
    MANAGED_METHOD(GetPreamble);
    MANAGED_METHOD(get_WebName).Virtual();
}

MANAGED_REGISTER(managed::UTF8Encoding, ::managed::kCorlibImageName, "System.Text", "UTF8Encoding")
{
    MANAGED_FIELD(m_EmitIdentifier).Private();
    MANAGED_METHOD(get_WebName).Virtual();
}

MANAGED_REGISTER(managed::UnicodeEncoding, ::managed::kCorlibImageName, "System.Text", "UnicodeEncoding")
{
    MANAGED_FIELD(m_BigEndian).Private();
    MANAGED_METHOD(get_WebName).Virtual();
}

namespace managed {

namespace {
constexpr std::string_view kUtf8Mark("\xEF\xBB\xBF", 3);
constexpr std::string_view kUtf16LittleMark("\xFF\xFE", 2);
constexpr std::string_view kUtf16BigMark("\xFE\xFF", 2);


std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2 + 1);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto first = static_cast<unsigned char>(bytes[i]);
        auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    if (bytes.size() % 2 != 0) text += u'\uFFFD';
    ReplaceLoneSurrogates(text);
    return text;
}
}  // namespace

std::string_view BytesOf(const Ref<ByteArray>& bytes) {
    if (bytes.IsNull()) return {};
    return {reinterpret_cast<const char*>(bytes->Data()), static_cast<std::size_t>(bytes->GetLength())};
}

Ref<ByteArray> NewByteArray(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) Throw<OutOfMemoryException>("array too large");
    Ref<ByteArray> array = ByteArray::NewUnfilled(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(array->Data(), bytes.data(), bytes.size());
    return array;
}

// Shared instances, kept for the life of the process.
Ref<Encoding> Encoding::get_UTF8() {
    static Encoding* const s_Instance = New<UTF8Encoding>(true).Detach();
    return Ref<Encoding>(s_Instance);
}

Ref<Encoding> Encoding::get_Unicode() {
    static Encoding* const s_Instance = New<UnicodeEncoding>(false).Detach();
    return Ref<Encoding>(s_Instance);
}

Ref<Encoding> Encoding::get_BigEndianUnicode() {
    static Encoding* const s_Instance = New<UnicodeEncoding>(true).Detach();
    return Ref<Encoding>(s_Instance);
}

Ref<ByteArray> Encoding::GetBytes(const Ref<String>& text) {
    if (text.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: s");
    return NewByteArray(Encode(text->View()));
}

Ref<String> Encoding::GetString(const Ref<ByteArray>& bytes) {
    if (bytes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: bytes");
    return DecodeToString(BytesOf(bytes));
}

Ref<String> Encoding::GetString(const Ref<ByteArray>& bytes, int32_t index, int32_t count) {
    if (bytes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: bytes");
    if (index < 0 || count < 0 || index > bytes->GetLength() - count)
        Throw<ArgumentOutOfRangeException>("Index and count must refer to a location within the buffer.");
    return DecodeToString(BytesOf(bytes).substr(static_cast<std::size_t>(index), static_cast<std::size_t>(count)));
}

Ref<String> Encoding::DecodeToString(std::string_view bytes) const { return String::New(Decode(bytes)); }

Ref<ByteArray> Encoding::GetPreamble() { return NewByteArray(Preamble()); }

std::u16string Encoding::DetectAndDecode(std::string_view bytes) {
    if (bytes.substr(0, 3) == kUtf8Mark) return Utf8ToUtf16Replacing(bytes.substr(3));
    if (bytes.substr(0, 2) == kUtf16LittleMark) return DecodeUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == kUtf16BigMark) return DecodeUtf16(bytes.substr(2), true);
    return Utf8ToUtf16Replacing(bytes);
}

Ref<String> UTF8Encoding::get_WebName() { return String::FromUtf8("utf-8"); }
std::string UTF8Encoding::Encode(std::u16string_view text) const { return Utf16ToUtf8Replacing(text); }
std::u16string UTF8Encoding::Decode(std::string_view bytes) const { return Utf8ToUtf16Replacing(bytes); }

Ref<String> UTF8Encoding::DecodeToString(std::string_view bytes) const {
    Ref<String> ascii = String::TryFromAscii(bytes);
    return ascii.IsNull() ? Encoding::DecodeToString(bytes) : ascii;
}
std::string_view UTF8Encoding::Preamble() const { return m_EmitIdentifier ? kUtf8Mark : std::string_view(); }

Ref<String> UnicodeEncoding::get_WebName() { return String::FromUtf8(m_BigEndian ? "utf-16BE" : "utf-16"); }

std::string UnicodeEncoding::Encode(std::u16string_view text) const {
    std::u16string units(text);
    ReplaceLoneSurrogates(units);
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += m_BigEndian ? high : low;
        bytes += m_BigEndian ? low : high;
    }
    return bytes;
}

std::u16string UnicodeEncoding::Decode(std::string_view bytes) const { return DecodeUtf16(bytes, m_BigEndian); }
std::string_view UnicodeEncoding::Preamble() const { return m_BigEndian ? kUtf16BigMark : kUtf16LittleMark; }

}  // namespace managed
