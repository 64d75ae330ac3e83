/*
 * Builds strings as a single allocation that holds the object and its text, and implements their
 * comparison, hashing and conversion. New and TryFromAscii fill in length, characters, terminator
 * and header before handing a string out. Readers go by the stored length, so a NUL inside the
 * text is an ordinary character.
 */
#include "Platform/Managed/String.h"

#include <cstring>
#include <functional>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Utf.h"

MANAGED_REGISTER_CORLIB(managed::String, "System", "String", ::managed::TypeCode::String)
{
    MANAGED_FIELD(m_Length).Private();
    MANAGED_METHOD(get_Length);
    MANAGED_METHOD(get_Chars);
}

namespace managed {

Ref<String> String::New(std::u16string_view text) {
    // The limit keeps the cast to int32_t below from overflowing.
    if (text.size() > static_cast<std::size_t>(INT32_MAX / 2)) Throw<OutOfMemoryException>("string too long");
    auto length = static_cast<int32_t>(text.size());
    // One more unit for the terminator: "abc" needs 8 extra bytes.
    std::size_t extra = (text.size() + 1) * sizeof(char16_t);
    String* string = new (ExtraBytes{extra}) String(length);
    if (!text.empty()) std::memcpy(string->MutableChars(), text.data(), text.size() * sizeof(char16_t));
    string->MutableChars()[length] = u'\0';
    detail::InitializeObjectHeader(string, StaticClass());
    return Ref<String>::Adopt(string);
}

Ref<String> String::FromUtf8(std::string_view text) { return New(Utf8ToUtf16(text)); }

// Checked and widened in one pass straight into the string: a long text is read once and needs
// no UTF-16 copy on the side.
Ref<String> String::TryFromAscii(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX / 2)) Throw<OutOfMemoryException>("string too long");
    auto length = static_cast<int32_t>(bytes.size());
    String* string = new (ExtraBytes{(bytes.size() + 1) * sizeof(char16_t)}) String(length);
    string->MutableChars()[length] = u'\0';
    detail::InitializeObjectHeader(string, StaticClass());
    // Held by a Ref before the bytes are checked, so each early return of null lets go of the
    // partly filled string.
    Ref<String> result = Ref<String>::Adopt(string);
    char16_t* chars = string->MutableChars();
    constexpr uint64_t kHighBits = 0x8080808080808080ull;
    constexpr std::size_t kStep = 32;
    std::size_t at = 0;
    for (; at + kStep <= bytes.size(); at += kStep) {
        uint64_t words[kStep / 8];
        std::memcpy(words, bytes.data() + at, sizeof(words));
        // A byte of 0x80 or more has its top bit set, so one test on the combined words covers all
        // 32 bytes.
        if ((words[0] | words[1] | words[2] | words[3]) & kHighBits) return nullptr;
        for (std::size_t i = 0; i < kStep; ++i) chars[at + i] = static_cast<unsigned char>(bytes[at + i]);
    }
    for (; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= 0x80) return nullptr;
        chars[at] = byte;
    }
    return result;
}

String* String::Empty() {
    // Detach leaves the reference with the static pointer instead of releasing it.
    static String* empty = New(std::u16string_view()).Detach();  // shared for the whole process
    return empty;
}

char16_t String::get_Chars(int32_t index) const {
    if (index < 0 || index >= m_Length) Throw<IndexOutOfRangeException>("Index was outside the bounds of the array.");
    return GetChars()[index];
}

std::string String::ToUtf8() const { return Utf16ToUtf8(View()); }

bool String::Equals(Object* other) {
    // A null argument or an object of another class gives null here and compares unequal.
    auto* string = dynamic_cast<String*>(other);
    return string != nullptr && string->View() == View();
}

int32_t String::GetHashCode() {
    // Hashes the same view that Equals compares, so equal strings get equal codes.
    return static_cast<int32_t>(std::hash<std::u16string_view>()(View()));
}

}  // namespace managed
