/*
 * Walks a type tree and a byte stream side by side, turning stored values into a tree of scene
 * values. DecodeStoredFields starts a Decoder at the root record; Node then picks a reader by the
 * shape of the tree node and recurses, while the shared position moves forward through the bytes.
 * The stream carries no field markers, so one wrong size or missed alignment would shift what is
 * read after it. The first failure ends the walk, and the bytes must be used up exactly when the
 * root record ends.
 */
#include "tools/SceneCompiler/StoredFieldDecoder.h"

#include <cstring>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

namespace storedfielddecoder_detail
{
class Decoder
{
public:
    Decoder(const std::vector<uint8_t>& bytes, const StoredReferenceDecoder& references, int line, std::string& error)
        : m_Bytes(bytes), m_References(references), m_Line(line), m_Error(error)
    {
    }

    // Members follow the order of the tree's children, which is also their order in the bytes. On
    // failure the output can already hold the fields decoded so far, so it counts only when the
    // result is true.
    bool Record(const TypeTree& node, SceneValue& out)
    {
        out = MakeSceneRecord(m_Line);
        for (const TypeTree* child : node.m_Children)
        {
            SceneValue value;
            if (!Node(*child, value))
                return false;
            out.members.push_back(SceneMember{child->m_Name, std::move(value)});
        }
        return true;
    }

    bool AtEnd() const { return m_Position == m_Bytes.size(); }

private:
    // The order of the tests matters: a reference would otherwise come out as a plain record of
    // two fields, and an array holder as a record with one member. The holder is passed through,
    // so a vector becomes the list itself.
    bool Node(const TypeTree& node, SceneValue& out)
    {
        bool ok;
        if (node.m_IsArray)
            ok = Array(node, out);
        else if (node.m_Children.empty())
            ok = Value(node, out);
        else if (node.m_Type.compare(0, 5, "PPtr<") == 0 && node.m_Children.size() == 2)
            ok = Reference(out);
        else if (node.m_Children.size() == 1 && node.m_Children[0]->m_IsArray)
            ok = Node(*node.m_Children[0], out);
        else
            ok = Record(node, out);
        // Padding is counted from the start of the stream: position 5 moves to 8, while 8 stays.
        // This can step past the end, which Read and AtEnd both turn into a failure.
        if (ok && (node.m_MetaFlag & kAlignBytesFlag) != 0)
            m_Position = (m_Position + 3) & ~static_cast<size_t>(3);
        return ok;
    }

    bool Read(void* destination, size_t size)
    {
        // Testing the position first keeps the subtraction from wrapping when alignment has moved
        // past the end.
        if (m_Position > m_Bytes.size() || size > m_Bytes.size() - m_Position)
            return Fail("the stored bytes end inside a field");
        std::memcpy(destination, m_Bytes.data() + m_Position, size);
        m_Position += size;
        return true;
    }

    bool Array(const TypeTree& node, SceneValue& out)
    {
        if (node.m_Children.size() != 2)
            return Fail("an array node without its element");
        int32_t count = 0;
        // Limiting the count to the bytes left stops a bad count before it sizes the text or
        // drives the loop. The subtraction is reached only after a successful read, so it cannot
        // wrap.
        if (!Read(&count, sizeof(count)) || count < 0 || static_cast<size_t>(count) > m_Bytes.size() - m_Position)
            return Fail("a stored count past the bytes");
        const TypeTree& element = *node.m_Children[1];
        out = MakeSceneList(m_Line);
        // Text stays text.
        if (element.m_Children.empty() && element.m_Type == "char")
        {
            std::string text(static_cast<size_t>(count), '\0');
            if (count > 0 && !Read(text.data(), text.size()))
                return false;
            out = MakeSceneString(text, m_Line);
            return true;
        }
        for (int32_t i = 0; i < count; ++i)
        {
            SceneValue item;
            if (!Node(element, item))
                return false;
            out.items.push_back(std::move(item));
        }
        return true;
    }

    bool Reference(SceneValue& out)
    {
        int32_t pair[2] = {0, 0};
        if (!Read(pair, sizeof(pair)))
            return false;
        // Two zeros are the null reference, answered here without asking the callback; other pairs
        // need a callback that accepts them.
        if (pair[0] == 0 && pair[1] == 0)
        {
            out = SceneValue();
            out.line = m_Line;
            return true;
        }
        if (!m_References || !m_References(pair[0], pair[1], out))
            return Fail(FormatString("a reference (%d, %d) the description cannot name", pair[0], pair[1]));
        return true;
    }

    bool Value(const TypeTree& node, SceneValue& out)
    {
        const std::string& type = node.m_Type;
        uint8_t bytes[8] = {};
        const size_t size = static_cast<size_t>(node.m_ByteSize);
        if (node.m_ByteSize <= 0 || size > sizeof(bytes) || !Read(bytes, size))
            return node.m_ByteSize <= 0 ? Fail(FormatString("a field of type '%s' without size", type.c_str())) : false;
        if (type == "bool")
        {
            out = SceneValue();
            out.kind = SceneValue::kBool;
            out.boolean = bytes[0] != 0;
            out.line = m_Line;
            return true;
        }
        if (type == "float" && size == 4)
        {
            float value;
            std::memcpy(&value, bytes, 4);
            out = MakeSceneNumber(value, m_Line);
            return true;
        }
        if (type == "double" && size == 8)
        {
            double value;
            std::memcpy(&value, bytes, 8);
            out = MakeSceneNumber(value, m_Line);
            return true;
        }
        const bool isSigned = type == "int" || type == "SInt8" || type == "SInt16" || type == "SInt32" ||
                              type == "SInt64" || type == "char";
        // Bytes are joined lowest first, then the sign is extended. FE FF gives 0xFFFE; as SInt16
        // its bit 15 is set, so the upper 48 bits are filled and the result is -2, while UInt16
        // stays 65534. Eight-byte values skip the extension, since a shift by 64 is undefined.
        uint64_t raw = 0;
        for (size_t i = 0; i < size; ++i)
            raw |= uint64_t(bytes[i]) << (8 * i);
        if (isSigned && size < 8 && (raw >> (8 * size - 1)) != 0)
            raw |= ~uint64_t(0) << (8 * size);
        // Unsigned values up to INT64_MAX become ordinary integers; the separate kind is kept for
        // those that a signed integer cannot hold.
        if (!isSigned && raw > static_cast<uint64_t>(INT64_MAX))
        {
            out = SceneValue();
            out.kind = SceneValue::kUnsigned;
            out.unsignedInteger = raw;
            out.line = m_Line;
            return true;
        }
        out = MakeSceneInteger(static_cast<int64_t>(raw), m_Line);
        return true;
    }

    bool Fail(const std::string& message)
    {
        // The first message stays, so a failed read of an array's count is not reworded by Array.
        if (m_Error.empty())
            m_Error = message;
        return false;
    }

    const std::vector<uint8_t>& m_Bytes;
    const StoredReferenceDecoder& m_References;
    int m_Line;
    std::string& m_Error;
    size_t m_Position = 0;
};
}  // namespace storedfielddecoder_detail

bool DecodeStoredFields(const TypeTree& tree, const std::vector<uint8_t>& bytes, const StoredReferenceDecoder& references,
                        int line, SceneValue& fields, std::string& error)
{
    storedfielddecoder_detail::Decoder decoder(bytes, references, line, error);
    if (!decoder.Record(tree, fields))
        return false;
    if (!decoder.AtEnd())
    {
        error = "the stored bytes go on past the type tree";
        return false;
    }
    return true;
}
