#pragma once
// Big-endian fields and boxes of an ISO base media file, as the MP4 writer lays them down.

#include <cstdint>
#include <string>
#include <vector>

namespace videowriter
{
class BoxBytes
{
public:
    void Put8(uint32_t value) { m_Bytes.push_back(uint8_t(value)); }
    void Put16(uint32_t value);
    void Put32(uint32_t value);
    void Put64(uint64_t value);
    void PutZeros(size_t count) { m_Bytes.insert(m_Bytes.end(), count, 0); }
    // A four-character code.
    void PutCode(const char* code);
    void PutBytes(const std::vector<uint8_t>& bytes) { m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end()); }
    void PutText(const std::string& text) { m_Bytes.insert(m_Bytes.end(), text.begin(), text.end()); }
    // Version and flags of a full box.
    void PutFullHeader(uint32_t version, uint32_t flags) { Put32(version << 24 | (flags & 0xFFFFFF)); }
    // The identity matrix of the movie and track headers (16.16 and 2.30 fixed point).
    void PutMatrix();
    void PutBox(const char* type, const BoxBytes& payload);

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }
    std::vector<uint8_t>& Bytes() { return m_Bytes; }
    size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
};
}  // namespace videowriter
