#pragma once
// Encodings of one byte per character: ASCII (a byte above 127 decodes as '?', a character above 127
// encodes as '?') and ISO-8859-1 (bytes are the first 256 code points; others encode as '?').
#include "Platform/Managed/Text/Encoding.h"

namespace managed {

class ASCIIEncoding final : public Encoding {
    MANAGED_CLASS(ASCIIEncoding, Encoding)
public:
    Ref<String> get_WebName() override;
    std::string Encode(std::u16string_view text) const override;
    std::u16string Decode(std::string_view bytes) const override;
    std::string_view Preamble() const override { return {}; }
};

class Latin1Encoding final : public Encoding {
    MANAGED_CLASS(Latin1Encoding, Encoding)
public:
    Ref<String> get_WebName() override;
    std::string Encode(std::u16string_view text) const override;
    std::u16string Decode(std::string_view bytes) const override;
    std::string_view Preamble() const override { return {}; }
};

Ref<Encoding> GetLatin1Encoding();

}  // namespace managed
