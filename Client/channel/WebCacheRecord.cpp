/*
 * Turns a cache record into one byte string and back. The encoder appends the fields in a fixed
 * order and closes with a checksum over them; the decoder verifies that checksum first, then reads
 * the same fields in the same order through a Reader that stops at the first bad length. A new or
 * moved field must change both sides and kVersion together.
 */
#include "Client/channel/WebCacheRecord.h"

#include <zlib.h>

namespace channel {

namespace {

const char kMagic[4] = {'Q', 'W', 'C', 'R'};
const uint32_t kVersion = 1;
// Bounds that no sound record reaches; they keep a damaged length from asking for memory.
const uint32_t kMaxTextSize = 1u << 20;
const uint32_t kMaxHeaderCount = 4096;
const uint32_t kMaxBodySize = 1u << 30;

// Low byte first, whatever the machine's own order: 1 becomes 01 00 00 00.
void putNumber(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void putText(std::string& out, const std::string& text)
{
    putNumber(out, static_cast<uint32_t>(text.size()));
    out += text;
}

uint32_t checksum(const char* data, size_t size)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    while (size > 0)
    {
        // crc32 takes a uInt length, so larger data goes in pieces of at most 1 GiB, with the
        // running value carried between them.
        const uInt chunk = static_cast<uInt>(size > (1u << 30) ? (1u << 30) : size);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), chunk);
        data += chunk;
        size -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

// Walks over bytes it does not own. m_offset never passes m_size, so the subtraction giving the
// bytes left cannot wrap.
class Reader
{
public:
    Reader(const char* data, size_t size) : m_data(data), m_size(size) {}

    bool number(uint32_t& value)
    {
        if (m_size - m_offset < 4)
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(m_data[m_offset + i])) << (8 * i);
        m_offset += 4;
        return true;
    }

    bool text(std::string& value, uint32_t limit)
    {
        uint32_t size = 0;
        // The length is compared with the bytes left before anything is copied. A failure here may
        // leave the offset past the length field, so the reader must be given up after a false.
        if (!number(size) || size > limit || m_size - m_offset < size)
            return false;
        value.assign(m_data + m_offset, size);
        m_offset += size;
        return true;
    }

    bool done() const { return m_offset == m_size; }

private:
    const char* m_data;
    size_t m_size;
    size_t m_offset = 0;
};

}

std::string encodeWebCacheRecord(const WebCacheRecord& record)
{
    std::string out(kMagic, sizeof kMagic);
    putNumber(out, kVersion);
    putNumber(out, static_cast<uint32_t>(record.status));
    putText(out, record.url);
    putNumber(out, static_cast<uint32_t>(record.headers.size()));
    for (const auto& [name, value] : record.headers)
    {
        putText(out, name);
        putText(out, value);
    }
    putText(out, record.body);
    // The checksum is computed before putNumber appends it, so it covers everything from the magic
    // on but not itself. An empty record takes 28 bytes.
    putNumber(out, checksum(out.data(), out.size()));
    return out;
}

bool decodeWebCacheRecord(const std::string& bytes, WebCacheRecord& record)
{
    // At least 8 bytes, magic and checksum, must be there, or the subtractions below would wrap.
    if (bytes.size() < sizeof kMagic + 4 || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0)
        return false;
    const size_t payload = bytes.size() - 4;
    Reader tail(bytes.data() + payload, 4);
    uint32_t stored = 0;
    if (!tail.number(stored) || stored != checksum(bytes.data(), payload))
        return false;

    Reader reader(bytes.data() + sizeof kMagic, payload - sizeof kMagic);
    uint32_t version = 0;
    uint32_t status = 0;
    uint32_t headerCount = 0;
    // Filled in place of the caller's record, which is assigned only after the last check.
    WebCacheRecord read;
    // The status is compared unsigned, so a negative one is refused too: -1 reads back as
    // 4294967295.
    if (!reader.number(version) || version != kVersion || !reader.number(status) || status > 999 ||
        !reader.text(read.url, kMaxTextSize) || !reader.number(headerCount) || headerCount > kMaxHeaderCount)
        return false;
    read.status = static_cast<int32_t>(status);
    for (uint32_t i = 0; i < headerCount; ++i)
    {
        std::string name;
        std::string value;
        if (!reader.text(name, kMaxTextSize) || !reader.text(value, kMaxTextSize))
            return false;
        read.headers.emplace_back(std::move(name), std::move(value));
    }
    // Bytes left over after the body make the record invalid, even when the checksum matches.
    if (!reader.text(read.body, kMaxBodySize) || !reader.done())
        return false;
    record = std::move(read);
    return true;
}

}
