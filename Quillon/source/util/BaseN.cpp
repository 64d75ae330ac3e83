#include "Quillon/source/util/BaseN.h"

#include "Quillon/source/lang/Throwable.h"

namespace util {

template <int InBytes, int OutChars>
BaseN<InBytes, OutChars>::BaseN(const std::string& alphabet) : m_alphabet(alphabet)
{
    for (int32_t& entry : m_decodeTable)
        entry = -1;
    for (size_t i = 0; i < m_alphabet.size(); ++i)
        m_decodeTable[static_cast<unsigned char>(m_alphabet[i])] = static_cast<int32_t>(i);
}

template <int InBytes, int OutChars>
typename BaseN<InBytes, OutChars>::Output BaseN<InBytes, OutChars>::encodeUnit(Output out, const Unit& unit) const
{
    const int bitsPerChar = sm_encodedBlockSize;
    const int chars = (unit.bitCount + bitsPerChar - 1) / bitsPerChar;
    const uint64_t bits = unit.bits << (chars * bitsPerChar - unit.bitCount);
    const uint64_t mask = (uint64_t(1) << bitsPerChar) - 1;
    for (int i = chars - 1; i >= 0; --i)
        *out++ = m_alphabet[static_cast<size_t>((bits >> (i * bitsPerChar)) & mask)];
    for (int i = chars; i < OutChars; ++i)
        *out++ = '=';
    return out;
}

template <int InBytes, int OutChars>
typename BaseN<InBytes, OutChars>::Unit BaseN<InBytes, OutChars>::getEncodedUnit(const char*& position,
                                                                                  const char* end) const
{
    Unit unit{0, 0};
    int count = 0;
    while (position < end)
    {
        const char c = *position++;
        if (c == '=')
            break;
        if (c == '\n' || c == '\r' || c == ' ')
            continue;
        const int32_t value = m_decodeTable[static_cast<unsigned char>(c)];
        if (value < 0)
            throw lang::Exception(lang::Format("BaseN::decode: Bad character in input: {0}",
                                               static_cast<double>(static_cast<unsigned char>(c))));
        unit.bits = (unit.bits << sm_encodedBlockSize) | static_cast<uint64_t>(value);
        unit.bitCount += sm_encodedBlockSize;
        if (++count == OutChars)
            break;
    }
    return unit;
}

template <int InBytes, int OutChars>
std::string BaseN<InBytes, OutChars>::encode(const std::string& bytes) const
{
    std::string text;
    text.reserve((bytes.size() + InBytes - 1) / InBytes * OutChars);
    Output out(text);
    for (size_t start = 0; start < bytes.size(); start += InBytes)
    {
        Unit unit{0, 0};
        for (size_t i = start; i < bytes.size() && i < start + InBytes; ++i)
        {
            unit.bits = (unit.bits << 8) | static_cast<unsigned char>(bytes[i]);
            unit.bitCount += 8;
        }
        out = encodeUnit(out, unit);
    }
    return text;
}

template <int InBytes, int OutChars>
std::string BaseN<InBytes, OutChars>::decode(const std::string& text) const
{
    std::string bytes;
    const char* position = text.data();
    const char* const end = position + text.size();
    while (position < end)
    {
        const Unit unit = getEncodedUnit(position, end);
        for (int i = 1; i <= unit.bitCount / 8; ++i)
            bytes += static_cast<char>((unit.bits >> (unit.bitCount - 8 * i)) & 0xFF);
    }
    return bytes;
}

template class BaseN<1, 2>;
template class BaseN<3, 4>;

const BaseN<1, 2> hexCodec("0123456789ABCDEF");
const BaseN<3, 4> base64UrlCodec("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");

std::string encodeHex(const std::string& bytes)
{
    return hexCodec.encode(bytes);
}

std::string decodeHex(const std::string& text)
{
    return hexCodec.decode(text);
}

std::string encodeBase64Url(const std::string& bytes)
{
    return base64UrlCodec.encode(bytes);
}

std::string decodeBase64Url(const std::string& text)
{
    return base64UrlCodec.decode(text);
}

}
