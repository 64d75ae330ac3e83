/*
 * Implements the two encodings of one byte per character and the lookup of an encoding by name.
 * Both encoders run the same loop and differ only in the highest code unit they let through.
 * Decoding turns each byte into one code unit. The shared instances are made on first use, and
 * GetEncoding returns them, or the Unicode encodings, for several aliases.
 */
#include "Platform/Managed/Text/SingleByteEncoding.h"

#include <string>

#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Utf.h"

MANAGED_REGISTER(managed::ASCIIEncoding, ::managed::kCorlibImageName, "System.Text", "ASCIIEncoding")
{
    MANAGED_METHOD(get_WebName).Virtual();
}

MANAGED_REGISTER(managed::Latin1Encoding, ::managed::kCorlibImageName, "System.Text", "Latin1Encoding")
{
    MANAGED_METHOD(get_WebName).Virtual();
}

namespace managed {

namespace {
// The result can be shorter than the text: "A" followed by a surrogate pair is three code units
// but gives the two bytes "A?". A lone surrogate is above highest and also gives '?'.
std::string EncodeSingleByte(std::u16string_view text, char16_t highest) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A surrogate pair is one character, written as one '?'.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        bytes += unit <= highest ? static_cast<char>(unit) : '?';
    }
    return bytes;
}

// Changes A to Z only, so the other bytes of a UTF-8 name stay intact and the locale has no
// influence.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}
}  // namespace

Ref<String> ASCIIEncoding::get_WebName() { return String::FromUtf8("us-ascii"); }
std::string ASCIIEncoding::Encode(std::u16string_view text) const { return EncodeSingleByte(text, 0x7F); }

std::u16string ASCIIEncoding::Decode(std::string_view bytes) const {
    std::u16string text;
    text.reserve(bytes.size());
    // char may be signed: without the cast, byte 0x80 would be negative and pass the test as
    // ASCII.
    for (char byte : bytes) text += static_cast<unsigned char>(byte) <= 0x7F ? static_cast<char16_t>(byte) : u'?';
    return text;
}

Ref<String> Latin1Encoding::get_WebName() { return String::FromUtf8("iso-8859-1"); }
std::string Latin1Encoding::Encode(std::u16string_view text) const { return EncodeSingleByte(text, 0xFF); }

std::u16string Latin1Encoding::Decode(std::string_view bytes) const {
    std::u16string text;
    text.reserve(bytes.size());
    // Going through unsigned char prevents sign extension: 0xE9 becomes U+00E9, not U+FFE9.
    for (char byte : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return text;
}

Ref<Encoding> Encoding::get_ASCII() {
    // Initialised once, even when several threads make the first call, and held as a raw pointer,
    // so no destructor runs for it at exit.
    static Encoding* const s_Instance = New<ASCIIEncoding>().Detach();
    return Ref<Encoding>(s_Instance);
}

Ref<Encoding> GetLatin1Encoding() {
    static Encoding* const s_Instance = New<Latin1Encoding>().Detach();
    return Ref<Encoding>(s_Instance);
}

Ref<Encoding> Encoding::GetEncoding(const Ref<String>& name) {
    if (name.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: name");
    // The comparison ignores ASCII case but does not trim: "UTF-8" is found, " utf-8" throws.
    const std::string key = LowerAscii(name->ToUtf8());
    if (key == "utf-8" || key == "utf8") return get_UTF8();
    if (key == "us-ascii" || key == "ascii") return get_ASCII();
    if (key == "iso-8859-1" || key == "latin1" || key == "iso_8859-1" || key == "l1") return GetLatin1Encoding();
    if (key == "utf-16" || key == "utf-16le" || key == "unicode") return get_Unicode();
    if (key == "utf-16be" || key == "unicodefffe") return get_BigEndianUnicode();
    Throw<ArgumentException>(("'" + name->ToUtf8() + "' is not a supported encoding name.").c_str());
}

}  // namespace managed
