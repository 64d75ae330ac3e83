#include "Runtime/WebStream/WebStreamHeader.h"

#include <cstring>

const char kWebStreamSignatureCompressed[] = "ZelvoWeb";
const char kWebStreamSignaturePlain[] = "ZelvoRaw";

namespace
{
// A cursor over the received bytes that never reads past their end.
class HeaderCursor
{
public:
    HeaderCursor(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}

    size_t Remaining() const { return static_cast<size_t>(m_End - m_Position); }

    bool ReadUInt32(uint32_t& value)
    {
        if (Remaining() < 4)
            return false;
        value = (uint32_t)m_Position[0] << 24 | (uint32_t)m_Position[1] << 16 | (uint32_t)m_Position[2] << 8 |
                (uint32_t)m_Position[3];
        m_Position += 4;
        return true;
    }

    bool ReadString(std::string& text)
    {
        const void* nul = Remaining() > 0 ? memchr(m_Position, 0, Remaining()) : nullptr;
        if (nul == nullptr)
            return false;
        const uint8_t* stop = static_cast<const uint8_t*>(nul);
        text.assign(reinterpret_cast<const char*>(m_Position), static_cast<size_t>(stop - m_Position));
        m_Position = stop + 1;
        return true;
    }

    // Whether the bytes so far can still begin with the text and its terminating zero byte.
    bool CouldStartWith(const char* text) const
    {
        const size_t length = std::strlen(text) + 1;
        const size_t compared = Remaining() < length ? Remaining() : length;
        return compared == 0 || std::memcmp(m_Position, text, compared) == 0;
    }

    bool Skip(size_t count)
    {
        if (Remaining() < count)
            return false;
        m_Position += count;
        return true;
    }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};
}

WebStreamHeaderResult ParseWebStreamHeader(WebStreamHeader& header, const uint8_t* begin, const uint8_t* end)
{
    HeaderCursor cursor(begin, end);
    // Decided from the first bytes: a body that is no stream is not scanned again for every chunk.
    if (!cursor.CouldStartWith(kWebStreamSignatureCompressed) && !cursor.CouldStartWith(kWebStreamSignaturePlain))
        return kWebStreamHeaderNotAWebStream;
    std::string signature;
    if (!cursor.ReadString(signature))
        return kWebStreamHeaderNeedsMoreBytes;
    if (signature != kWebStreamSignatureCompressed && signature != kWebStreamSignaturePlain)
        return kWebStreamHeaderNotAWebStream;
    header.compressed = signature == kWebStreamSignatureCompressed;

    if (!cursor.ReadUInt32(header.formatVersion) || !cursor.ReadString(header.firstText) ||
        !cursor.ReadString(header.secondText) || !cursor.ReadUInt32(header.streamByteCount) ||
        !cursor.ReadUInt32(header.headerSize))
        return kWebStreamHeaderNeedsMoreBytes;
    if (header.headerSize > static_cast<size_t>(end - begin))
        return kWebStreamHeaderNeedsMoreBytes;

    uint32_t levelCount = 0;
    if (!cursor.ReadUInt32(header.levelsRequired) || !cursor.ReadUInt32(levelCount))
        return kWebStreamHeaderNeedsMoreBytes;
    if (header.levelsRequired > levelCount)
        return kWebStreamHeaderNotAWebStream;

    // The table is sized only once its bytes are known to be there, so a short
    // header cannot demand a huge allocation.
    if ((uint64_t)levelCount * 8 > cursor.Remaining())
        return kWebStreamHeaderNeedsMoreBytes;
    header.levels.resize(levelCount);
    for (std::pair<uint32_t, uint32_t>& level : header.levels)
    {
        cursor.ReadUInt32(level.first);
        cursor.ReadUInt32(level.second);
    }

    header.fileSize = 0;
    if (header.formatVersion >= 2 && !cursor.ReadUInt32(header.fileSize))
        return kWebStreamHeaderNeedsMoreBytes;
    if (header.formatVersion >= 3 && !cursor.Skip(4))
        return kWebStreamHeaderNeedsMoreBytes;
    header.parsed = true;
    return kWebStreamHeaderParsed;
}
