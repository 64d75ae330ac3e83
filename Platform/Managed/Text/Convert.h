#pragma once
// System.Convert's Base64 forms: standard ("+/" with "=" padding) and URL-safe ("-_", no
// padding needed). Decoding skips white space and throws FormatException for anything else
// that is not Base64 or a wrong length.
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Managed/Text/Encoding.h"

namespace managed {

class Convert final : public Object {
    MANAGED_CLASS(Convert, Object)
public:
    static Ref<String> ToBase64String(const Ref<ByteArray>& bytes);
    static Ref<String> ToBase64String(const Ref<ByteArray>& bytes, int32_t offset, int32_t length);
    static Ref<ByteArray> FromBase64String(const Ref<String>& text);
    static Ref<String> ToBase64UrlString(const Ref<ByteArray>& bytes);
    static Ref<ByteArray> FromBase64UrlString(const Ref<String>& text);
};

// The same for C++ callers; decoding gives nullopt for malformed input.
std::string EncodeBase64(std::string_view bytes, bool urlSafe = false);
std::optional<std::string> DecodeBase64(std::u16string_view text, bool urlSafe = false);

}  // namespace managed
