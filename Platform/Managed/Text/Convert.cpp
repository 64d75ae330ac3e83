/*
 * Encodes bytes as Base64 text and decodes them again, in the standard and the URL-safe alphabet.
 * EncodeBase64 and DecodeBase64 work on plain C++ strings and report bad input by an empty
 * optional; the Convert methods wrap them, adding null and range checks and turning that empty
 * result into a FormatException. The urlSafe flag selects the last two alphabet characters and
 * also whether padding is written and required.
 */
#include "Platform/Managed/Text/Convert.h"

#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/Char.h"

MANAGED_REGISTER(managed::Convert, ::managed::kCorlibImageName, "System", "Convert")
{
    using B = const ::managed::Ref<::managed::ByteArray>&;
    builder.Abstract().Sealed();
    builder.Method<static_cast<::managed::Ref<::managed::String> (*)(B)>(&Self::ToBase64String)>("ToBase64String");
    builder.Method<static_cast<::managed::Ref<::managed::String> (*)(B, int32_t, int32_t)>(&Self::ToBase64String)>("ToBase64String");
    MANAGED_METHOD(FromBase64String);
    MANAGED_METHOD(ToBase64UrlString);
    MANAGED_METHOD(FromBase64UrlString);
}

namespace managed {

namespace {
constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Inverse of the two alphabets above, and must be kept in step with them. Returns 0 to 63, or -1
// for a character outside the chosen alphabet, so "+" is refused in URL-safe text and "-" in
// standard text.
int SextetOf(char16_t c, bool urlSafe) {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == (urlSafe ? u'-' : u'+')) return 62;
    if (c == (urlSafe ? u'_' : u'/')) return 63;
    return -1;
}

Ref<ByteArray> DecodeOrThrow(const Ref<String>& text, bool urlSafe) {
    if (text.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: s");
    std::optional<std::string> bytes = DecodeBase64(text->View(), urlSafe);
    if (!bytes) Throw<FormatException>("The input is not a valid Base-64 string as it contains a non-base 64 character, more than two padding characters, or an illegal character among the padding characters.");
    return NewByteArray(*bytes);
}
}  // namespace

std::string EncodeBase64(std::string_view bytes, bool urlSafe) {
    const char* alphabet = urlSafe ? kUrlSafe : kStandard;
    std::string text;
    // Three bytes become four characters, rounded up to a whole group: 4 bytes reserve (4 + 2) / 3
    // * 4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The uint8_t casts keep bytes from 0x80 up from being sign-extended over the rest of the
        // group. "Man" forms 0x4D616E, whose sextets 19, 22, 5 and 46 give "TWFu".
        uint32_t group = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) text += alphabet[(group >> shift) & 0x3F];
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: "M" gives "TQ==" and "Ma" gives "TWE=".
        uint32_t group = uint8_t(bytes[i]) << 16;
        if (rest == 2) group |= uint8_t(bytes[i + 1]) << 8;
        text += alphabet[(group >> 18) & 0x3F];
        text += alphabet[(group >> 12) & 0x3F];
        text += rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=';
        text += '=';
        // Neither alphabet contains "=", so the first one found starts the padding and everything
        // from there on is cut.
        if (urlSafe) text.erase(text.find('='));
    }
    return text;
}

std::optional<std::string> DecodeBase64(std::u16string_view text, bool urlSafe) {
    std::string bytes;
    uint32_t group = 0;
    int sextets = 0, padding = 0;
    for (char16_t c : text) {
        if (Char::IsWhiteSpace(c)) continue;
        if (c == u'=') { ++padding; continue; }
        int value = SextetOf(c, urlSafe);
        // padding is non-zero once a "=" has been seen, so "TQ=a" is rejected at the "a". White
        // space was skipped earlier and is allowed anywhere.
        if (value < 0 || padding > 0) return std::nullopt;  // padding only at the end
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++sextets == 4) {
            // group holds 24 bits at this point, and each cast keeps just the low eight of the
            // shifted value.
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>(group >> 8);
            bytes += static_cast<char>(group);
            group = 0;
            sextets = 0;
        }
    }
    // sextets was reset after every full group, so it now counts the unfinished one. A single
    // sextet is 6 bits, too few for a byte.
    if (sextets == 1 || padding > 2) return std::nullopt;
    // Standard text must fill its last group: "TQ==" counts 2 + 2 and passes, "TQ" does not.
    if (!urlSafe && (sextets + padding) % 4 != 0) return std::nullopt;
    // URL-safe text may leave the padding out, but if it has some, the group must be complete:
    // "TQ" and "TQ==" pass, "TQ=" fails.
    if (urlSafe && padding > 0 && (sextets + padding) % 4 != 0) return std::nullopt;
    // Two sextets carry 12 bits, of which the top 8 are data: "TQ" is 19 * 64 + 16 = 1232, and
    // 1232 >> 4 = 77, the letter "M". Three carry 18 bits, so the shifts below are 10 and 2. The
    // leftover low bits are dropped whatever their value.
    if (sextets == 2) bytes += static_cast<char>(group >> 4);
    if (sextets == 3) {
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>(group >> 2);
    }
    return bytes;
}

Ref<String> Convert::ToBase64String(const Ref<ByteArray>& bytes) {
    if (bytes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: inArray");
    return String::FromUtf8(EncodeBase64(BytesOf(bytes)));
}

Ref<String> Convert::ToBase64String(const Ref<ByteArray>& bytes, int32_t offset, int32_t length) {
    if (bytes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: inArray");
    // Subtracting instead of adding avoids overflow for large arguments. An offset at the very end
    // is valid with length 0 and encodes to empty text.
    if (offset < 0 || length < 0 || offset > bytes->GetLength() - length)
        Throw<ArgumentOutOfRangeException>("Offset and length must refer to a position in the array.");
    return String::FromUtf8(EncodeBase64(BytesOf(bytes).substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length))));
}

Ref<ByteArray> Convert::FromBase64String(const Ref<String>& text) { return DecodeOrThrow(text, false); }

Ref<String> Convert::ToBase64UrlString(const Ref<ByteArray>& bytes) {
    if (bytes.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: inArray");
    return String::FromUtf8(EncodeBase64(BytesOf(bytes), true));
}

Ref<ByteArray> Convert::FromBase64UrlString(const Ref<String>& text) { return DecodeOrThrow(text, true); }

}  // namespace managed
