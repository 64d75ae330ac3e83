#include "Platform/Peer/StringCompressor.h"

#include <algorithm>
#include <queue>
#include <vector>

#include "Platform/Peer/BitStream.h"

namespace peer
{
namespace
{
// Relative frequencies: common letters, the blank and digits cost few bits, every byte has a code.
uint32_t Frequency(int byte)
{
    static const char kCommon[] = "etaoinshrdlcumwfgypbvkjxqz";
    if (byte == ' ')
        return 1800;
    for (int i = 0; kCommon[i] != '\0'; ++i)
        if (byte == kCommon[i])
            return 1200u - static_cast<uint32_t>(i) * 40u;
        else if (byte == kCommon[i] - 'a' + 'A')
            return 300u - static_cast<uint32_t>(i) * 10u;
    if (byte >= '0' && byte <= '9')
        return 200;
    if (byte == '.' || byte == ',' || byte == '_' || byte == '-' || byte == ':' || byte == '/')
        return 100;
    if (byte >= 32 && byte < 127)
        return 20;
    return 1;
}

struct Node
{
    uint32_t weight;
    int symbol;  // -1 inside the tree
    int left, right;
    int order;   // ties go by creation order, so the table is the same everywhere
};

class Coder
{
public:
    Coder()
    {
        auto later = [this](int a, int b) {
            return m_Nodes[a].weight != m_Nodes[b].weight ? m_Nodes[a].weight > m_Nodes[b].weight
                                                          : m_Nodes[a].order > m_Nodes[b].order;
        };
        std::priority_queue<int, std::vector<int>, decltype(later)> queue(later);
        for (int byte = 0; byte < 256; ++byte)
        {
            m_Nodes.push_back({Frequency(byte), byte, -1, -1, byte});
            queue.push(byte);
        }
        while (queue.size() > 1)
        {
            const int a = queue.top();
            queue.pop();
            const int b = queue.top();
            queue.pop();
            const int order = static_cast<int>(m_Nodes.size());
            m_Nodes.push_back({m_Nodes[a].weight + m_Nodes[b].weight, -1, a, b, order});
            queue.push(order);
        }
        m_Root = queue.top();
        std::vector<bool> path;
        Assign(m_Root, path);
    }

    void Encode(BitStream& stream, const std::string& text) const
    {
        for (unsigned char byte : text)
            for (bool bit : m_Codes[byte])
                stream.WriteBit(bit);
    }

    uint32_t CodeBits(const std::string& text) const
    {
        uint32_t bits = 0;
        for (unsigned char byte : text)
            bits += static_cast<uint32_t>(m_Codes[byte].size());
        return bits;
    }

    // Exactly count bytes from exactly bitCount bits.
    bool Decode(BitStream& stream, uint32_t count, uint32_t bitCount, std::string& text) const
    {
        text.clear();
        text.reserve(count);
        uint32_t used = 0;
        while (text.size() < count)
        {
            int node = m_Root;
            while (m_Nodes[node].symbol < 0)
            {
                bool bit = false;
                if (used == bitCount || !stream.ReadBit(bit))
                    return false;
                ++used;
                node = bit ? m_Nodes[node].right : m_Nodes[node].left;
            }
            text.push_back(static_cast<char>(m_Nodes[node].symbol));
        }
        return used == bitCount;
    }

private:
    void Assign(int node, std::vector<bool>& path)
    {
        if (m_Nodes[node].symbol >= 0)
        {
            m_Codes[m_Nodes[node].symbol] = path;
            return;
        }
        path.push_back(false);
        Assign(m_Nodes[node].left, path);
        path.back() = true;
        Assign(m_Nodes[node].right, path);
        path.pop_back();
    }

    std::vector<Node> m_Nodes;
    int m_Root = 0;
    std::vector<bool> m_Codes[256];
};

const Coder& GetCoder()
{
    static const Coder coder;
    return coder;
}
}  // namespace

void WriteCompressedString(BitStream& stream, const std::string& text, uint32_t maxBytes)
{
    const uint32_t cap = std::min(maxBytes, kMaxCompressedStringBytes);
    const std::string sent = text.size() > cap ? text.substr(0, cap) : text;
    stream.WriteUInt16(static_cast<uint16_t>(sent.size()));
    stream.WriteUInt32(GetCoder().CodeBits(sent));
    GetCoder().Encode(stream, sent);
}

bool ReadCompressedString(BitStream& stream, std::string& text, uint32_t maxBytes)
{
    text.clear();
    uint16_t count = 0;
    uint32_t bitCount = 0;
    if (!stream.ReadUInt16(count) || !stream.ReadUInt32(bitCount))
        return false;
    // Every byte takes at least one bit: a count beyond the bits left cannot decode.
    if (count > std::min(maxBytes, kMaxCompressedStringBytes) || bitCount > stream.GetNumberOfUnreadBits() ||
        count > bitCount)
        return false;
    if (!GetCoder().Decode(stream, count, bitCount, text))
    {
        text.clear();
        return false;
    }
    return true;
}
}  // namespace peer
