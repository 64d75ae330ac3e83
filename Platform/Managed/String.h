#pragma once
// System.String: immutable; a 32-bit length and the UTF-16 code units inline after it.
// Null (a null Ref<String>) and the empty string are different values.
#include <string>
#include <string_view>

#include "Platform/Managed/Registration.h"

namespace managed {

class String final : public Object {
    MANAGED_CLASS(String, Object)
public:
    static Ref<String> New(std::u16string_view text);
    // Converts leniently (see Utf.h); a const char* argument ends at its first NUL byte.
    static Ref<String> FromUtf8(std::string_view text);
    // Each byte becomes one code unit when every byte is below 0x80; null otherwise.
    static Ref<String> TryFromAscii(std::string_view bytes);
    static String* Empty();

    int32_t get_Length() const { return m_Length; }
    char16_t get_Chars(int32_t index) const;  // throws IndexOutOfRangeException
    const char16_t* GetChars() const { return reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(this) + kCharsOffset); }
    std::u16string_view View() const { return {GetChars(), static_cast<std::size_t>(m_Length)}; }
    std::string ToUtf8() const;

    Ref<String> ToString() override { return Ref<String>(this); }
    bool Equals(Object* other) override;
    int32_t GetHashCode() override;

    static constexpr std::size_t kCharsOffset = 20;

private:
    explicit String(int32_t length) : m_Length(length) {}
    char16_t* MutableChars() { return reinterpret_cast<char16_t*>(reinterpret_cast<char*>(this) + kCharsOffset); }

    int32_t m_Length;
};

}  // namespace managed
