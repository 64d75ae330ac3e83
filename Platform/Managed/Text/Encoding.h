#pragma once
// System.Text.Encoding: UTF-8, UTF-16 (little- and big-endian), ASCII and ISO-8859-1 between strings
// and bytes, and the encodings by web name.
// Both directions replace what is malformed with U+FFFD: a lone surrogate in a string, a byte
// sequence that is not UTF-8 (including one of a surrogate value), a lone surrogate in UTF-16.
// Decoding keeps a byte-order mark as U+FEFF;
// DetectAndDecode is what reading a text file uses: it takes a leading mark as the encoding and
// drops it, and reads UTF-8 otherwise.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"

namespace managed {

using ByteArray = Array<uint8_t>;

class Encoding : public Object {
    MANAGED_CLASS(Encoding, Object)
public:
    static Ref<Encoding> get_UTF8();              // emits a byte-order mark as its preamble
    static Ref<Encoding> get_Unicode();           // UTF-16 little-endian
    static Ref<Encoding> get_BigEndianUnicode();  // UTF-16 big-endian
    static Ref<Encoding> get_ASCII();             // SingleByteEncoding.h
    // By web name or a common alias, letter case ignored; ArgumentException for a name it does not know.
    static Ref<Encoding> GetEncoding(const Ref<String>& name);

    Ref<ByteArray> GetBytes(const Ref<String>& text);
    Ref<String> GetString(const Ref<ByteArray>& bytes);
    Ref<String> GetString(const Ref<ByteArray>& bytes, int32_t index, int32_t count);
    Ref<ByteArray> GetPreamble();
    virtual Ref<String> get_WebName() = 0;

    virtual std::string Encode(std::u16string_view text) const = 0;
    virtual std::u16string Decode(std::string_view bytes) const = 0;
    virtual Ref<String> DecodeToString(std::string_view bytes) const;
    virtual std::string_view Preamble() const = 0;

    static std::u16string DetectAndDecode(std::string_view bytes);
};

class UTF8Encoding final : public Encoding {
    MANAGED_CLASS(UTF8Encoding, Encoding)
public:
    UTF8Encoding() = default;
    explicit UTF8Encoding(bool emitIdentifier) : m_EmitIdentifier(emitIdentifier) {}
    Ref<String> get_WebName() override;
    std::string Encode(std::u16string_view text) const override;
    std::u16string Decode(std::string_view bytes) const override;
    Ref<String> DecodeToString(std::string_view bytes) const override;
    std::string_view Preamble() const override;

    bool m_EmitIdentifier = false;
};

class UnicodeEncoding final : public Encoding {
    MANAGED_CLASS(UnicodeEncoding, Encoding)
public:
    UnicodeEncoding() = default;
    explicit UnicodeEncoding(bool bigEndian) : m_BigEndian(bigEndian) {}
    Ref<String> get_WebName() override;
    std::string Encode(std::u16string_view text) const override;
    std::u16string Decode(std::string_view bytes) const override;  // an odd last byte becomes U+FFFD
    std::string_view Preamble() const override;

    bool m_BigEndian = false;
};

// Views of byte arrays as bytes.
std::string_view BytesOf(const Ref<ByteArray>& bytes);
Ref<ByteArray> NewByteArray(std::string_view bytes);

}  // namespace managed
