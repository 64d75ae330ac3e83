/*
 * Builds an object's stream by walking its type tree while reading the default object's stream in
 * step. Encode picks a method by node shape, and a null value means that the node keeps its
 * default. Even where a given value replaces a default, the default's bytes must still be read, or
 * later fields would take their defaults from the wrong place. Write is the gate to the output: it
 * drops data while m_Discarding is above 0, which lets the same methods both copy and skip
 * defaults. Errors go to the diagnostics and stop the walk.
 */
#include "tools/SceneCompiler/StoredFieldEncoder.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Serialize/CacheBlockWriter.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tools/SceneCompiler/SceneDiagnostics.h"
#include "tools/SceneCompiler/SceneValue.h"

namespace storedfieldencoder_detail
{
// The limits differ in type because no single 64-bit type holds both INT64_MIN and UINT64_MAX.
struct IntegerType
{
    const char* name;
    int size;
    int64_t minimum;
    uint64_t maximum;
};

// The char range spans the signed and the unsigned reading, so both -1 and 255 are accepted and
// are stored as the same byte FF.
const IntegerType kIntegerTypes[] = {
    {"char", 1, INT8_MIN, UINT8_MAX},
    {"SInt8", 1, INT8_MIN, INT8_MAX},
    {"UInt8", 1, 0, UINT8_MAX},
    {"SInt16", 2, INT16_MIN, INT16_MAX},
    {"UInt16", 2, 0, UINT16_MAX},
    {"int", 4, INT32_MIN, INT32_MAX},
    {"unsigned int", 4, 0, UINT32_MAX},
    {"SInt64", 8, INT64_MIN, INT64_MAX},
    {"UInt64", 8, 0, UINT64_MAX},
};

// Null means that a value cannot be given for the type; a default of such a type can still be
// copied, because EncodeValue looks the type up only through ConvertValue.
const IntegerType* FindIntegerType(const std::string& name)
{
    for (const IntegerType& type : kIntegerTypes)
        if (name == type.name)
            return &type;
    return nullptr;
}

bool IsReference(const TypeTree& node)
{
    return node.m_Type.compare(0, 5, "PPtr<") == 0 && node.m_Children.size() == 2;
}

// "vector", "string", "map": a node whose only child is the array itself.
bool IsArrayHolder(const TypeTree& node)
{
    return !node.m_IsArray && node.m_Children.size() == 1 && node.m_Children[0]->m_IsArray;
}

// Reads the default object's stream.
class ByteCursor
{
public:
    explicit ByteCursor(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

    // The position never passes the end, since this check and the clamp in Align hold it there, so
    // the subtraction cannot wrap. A failed read leaves the position where it was.
    bool Read(void* destination, size_t size)
    {
        if (size > m_Bytes.size() - m_Position)
            return false;
        std::memcpy(destination, m_Bytes.data() + m_Position, size);
        m_Position += size;
        return true;
    }
    // Position 5 moves to 8, but in a stream of 6 bytes it stops at 6.
    void Align() { m_Position = std::min(m_Bytes.size(), (m_Position + 3) & ~static_cast<size_t>(3)); }
    size_t Remaining() const { return m_Bytes.size() - m_Position; }
    bool AtEnd() const { return m_Position == m_Bytes.size(); }

private:
    const std::vector<uint8_t>& m_Bytes;
    size_t m_Position = 0;
};

// Where the values of the fields that the description leaves out come from.
enum DefaultSource
{
    // The cursor stands at this node's default bytes, which have to be consumed whether or not
    // they are written.
    kFromDefaultObject,
    // Used below the elements of a given list, which have no counterpart in the default stream;
    // the cursor is left alone and omitted fields become zeros or empty lists.
    kZeroValues,
};

class StoredFieldEncoder
{
public:
    // The source's defaults and tree are dereferenced without a test, so both must be set, and the
    // source must outlive the encoder because it is held by reference.
    StoredFieldEncoder(const StoredObjectSource& source, SceneReferenceResolver& references,
                       SceneDiagnostics& diagnostics, std::vector<uint8_t>& output)
        : m_Source(source), m_Defaults(*source.defaults), m_References(references), m_Diagnostics(diagnostics),
          m_Sink(output)
    {
        m_Writer.Init(m_Sink);
    }

    bool Run()
    {
        // The empty root path makes Join return bare names for top-level fields, the form in which
        // former names are matched.
        bool ok = EncodeRecord(*m_Source.tree, kFromDefaultObject, m_Source.fields, "", m_Source.line);
        m_Writer.CompleteWriting();
        // Default bytes left over after a successful walk mean that the tree does not describe the
        // whole stream.
        if (ok && !m_Defaults.AtEnd())
            return Mismatch(m_Source.line);
        return ok;
    }

private:
    // A reference with no given value goes on to EncodeRecord, which copies its two default fields
    // like those of other records. The line is the one inherited from the enclosing value, used
    // for errors until a nearer value supplies its own.
    bool Encode(const TypeTree& node, DefaultSource source, const SceneValue* value, const std::string& path,
                int line)
    {
        if (value != nullptr)
            line = value->line;
        bool ok;
        if (node.m_IsArray)
            ok = EncodeArray(node, source, value, path, line);
        else if (node.m_Children.empty())
            ok = EncodeValue(node, source, value, path, line);
        else if (IsReference(node) && value != nullptr)
            ok = EncodeReference(node, source, *value, path, line);
        else if (IsArrayHolder(node))
            ok = Encode(*node.m_Children[0], source, value, path, line);
        else
            ok = EncodeRecord(node, source, value, path, line);
        // The cursor and the output are aligned separately because their positions drift apart
        // once a given list has another length. With a default string of 3 characters the cursor
        // goes from 7 to 8, while a given one of 5 takes the output from 9 to 12. Skipped defaults
        // still align the cursor, but must add no padding to the output.
        if (ok && (node.m_MetaFlag & kAlignBytesFlag) != 0)
        {
            if (source == kFromDefaultObject)
                m_Defaults.Align();
            if (m_Discarding == 0)
                m_Writer.Align();
        }
        return ok;
    }

    bool EncodeRecord(const TypeTree& node, DefaultSource source, const SceneValue* value, const std::string& path,
                      int line)
    {
        const std::vector<TypeTree*>& children = node.m_Children;
        // In list form the values are matched by position, so none can be left out: a record of x,
        // y and z takes [1, 2, 3], but not [1, 2].
        if (value != nullptr && value->kind == SceneValue::kArray)
        {
            if (value->items.size() != children.size())
                return FieldError(line, path, FormatString("expected %zu values in field order, found %zu",
                                                           children.size(), value->items.size()));
            for (size_t i = 0; i < children.size(); ++i)
                if (!Encode(*children[i], source, &value->items[i], Join(path, children[i]->m_Name), line))
                    return false;
            return true;
        }
        if (value != nullptr && value->kind != SceneValue::kObject)
            return FieldError(line, path, FormatString("expected an object of fields, found %s", value->KindName()));
        // Unknown names are rejected before the record's fields are encoded; otherwise a
        // misspelled field would silently keep its default.
        if (value != nullptr)
            for (const SceneMember& member : value->members)
                if (!HasChild(node, member.key) && FormerNameTarget(Join(path, member.key)).empty())
                    return FieldError(member.value.line, Join(path, member.key), "no such field");
        // The tree's order decides the order of the output, whatever order the description uses. A
        // field found under its current name wins over one given by a former name.
        for (const TypeTree* child : children)
        {
            const SceneValue* given = value != nullptr ? value->Find(child->m_Name) : nullptr;
            // A field given by its old name alone is read from there.
            if (given == nullptr && value != nullptr)
                given = FindByFormerName(*value, path, child->m_Name);
            if (!Encode(*child, source, given, Join(path, child->m_Name), line))
                return false;
        }
        return true;
    }

    bool EncodeArray(const TypeTree& node, DefaultSource source, const SceneValue* value, const std::string& path,
                     int line)
    {
        // The first child describes the count and the second the element, so the count is read
        // directly and only the second is walked.
        if (node.m_Children.size() != 2)
            return Mismatch(line);
        const TypeTree& element = *node.m_Children[1];
        // Stays 0 for zero values, so an omitted list inside a given element is written as a count
        // of 0 with no elements.
        int32_t defaultCount = 0;
        if (source == kFromDefaultObject)
        {
            // A count above the bytes left is refused before it becomes a loop bound.
            if (!m_Defaults.Read(&defaultCount, sizeof(defaultCount)) || defaultCount < 0 ||
                static_cast<size_t>(defaultCount) > m_Defaults.Remaining())
                return Mismatch(line);
        }
        if (value == nullptr)
        {
            Write(&defaultCount, sizeof(defaultCount));
            for (int32_t i = 0; i < defaultCount; ++i)
                if (!Encode(element, source, nullptr, path, line))
                    return false;
            return true;
        }
        // The default elements are passed over; the given list replaces them.
        ++m_Discarding;
        // Elements can vary in size, so they are skipped by walking them, not by multiplying a
        // size. For a default list of two ints and a given [7], the cursor passes both ints while
        // the output receives count 1 and then 7.
        bool skipped = true;
        for (int32_t i = 0; i < defaultCount && skipped; ++i)
            skipped = Encode(element, source, nullptr, path, line);
        // Lowered before the result is tested, so that output resumes on both paths.
        --m_Discarding;
        if (!skipped)
            return false;
        // Only values that are not lists take this route; a list of numbers for a byte array is
        // encoded element by element below.
        if (element.m_Children.empty() && (element.m_Type == "char" || element.m_Type == "UInt8") &&
            value->kind != SceneValue::kArray)
            return EncodeByteList(element, *value, path, line);
        if (value->kind != SceneValue::kArray)
            return FieldError(line, path, FormatString("expected a list, found %s", value->KindName()));
        int32_t count = static_cast<int32_t>(value->items.size());
        Write(&count, sizeof(count));
        // The defaults have already been passed, so given elements use zero values and do not
        // touch the cursor. The index in the path makes an error name the element, as in
        // "m_Items[2]".
        for (size_t i = 0; i < value->items.size(); ++i)
            if (!Encode(element, kZeroValues, &value->items[i], FormatString("%s[%zu]", path.c_str(), i), line))
                return false;
        return true;
    }

    // Text for a list of characters, hexadecimal digits for a list of bytes.
    bool EncodeByteList(const TypeTree& element, const SceneValue& value, const std::string& path, int line)
    {
        std::vector<uint8_t> bytes;
        if (element.m_Type == "char")
        {
            if (value.kind != SceneValue::kString)
                return FieldError(line, path, FormatString("expected a string, found %s", value.KindName()));
            bytes.assign(value.text.begin(), value.text.end());
        }
        else
        {
            std::string message;
            if (!GetSceneBytes(value, bytes, message))
                return FieldError(line, path, message);
        }
        int32_t count = static_cast<int32_t>(bytes.size());
        Write(&count, sizeof(count));
        // An empty list is complete with its count alone, and data() of an empty vector may be
        // null.
        if (!bytes.empty())
            Write(bytes.data(), bytes.size());
        return true;
    }

    // The default pair is first walked as a record with output off, which moves the cursor past
    // it; with zero values nothing is read. The new pair then replaces the whole node.
    bool EncodeReference(const TypeTree& node, DefaultSource source, const SceneValue& value,
                         const std::string& path, int line)
    {
        ++m_Discarding;
        bool skipped = EncodeRecord(node, source, nullptr, path, line);
        --m_Discarding;
        if (!skipped)
            return false;
        // A null value skips the resolver and keeps these zeros, the form the decoder reads back
        // as a null reference.
        int32_t pair[2] = {0, 0};
        std::string message;
        if (value.kind != SceneValue::kNull && !m_References.Resolve(value, pair[0], pair[1], message))
            return FieldError(line, path, message);
        Write(pair, sizeof(pair));
        return true;
    }

    bool EncodeValue(const TypeTree& node, DefaultSource source, const SceneValue* value, const std::string& path,
                     int line)
    {
        // The zeros serve as the value when there is neither a default nor a given one. Otherwise
        // the default is read over them, and a given value is converted over that.
        uint8_t bytes[8] = {};
        size_t size = static_cast<size_t>(node.m_ByteSize);
        if (node.m_ByteSize <= 0 || size > sizeof(bytes))
            return Mismatch(line);
        if (source == kFromDefaultObject && !m_Defaults.Read(bytes, size))
            return Mismatch(line);
        if (value != nullptr && !ConvertValue(node, *value, bytes, path, line))
            return false;
        Write(bytes, size);
        return true;
    }

    // The buffer is the caller's 8 bytes. Kinds are checked strictly: a bool field refuses 1, and
    // an integer field refuses a number of a non-integer kind.
    bool ConvertValue(const TypeTree& node, const SceneValue& value, uint8_t* bytes, const std::string& path,
                      int line)
    {
        const std::string& type = node.m_Type;
        if (type == "bool")
        {
            if (value.kind != SceneValue::kBool)
                return FieldError(line, path, FormatString("expected true or false, found %s", value.KindName()));
            bytes[0] = value.boolean ? 1 : 0;
            return true;
        }
        if (type == "float" || type == "double")
        {
            if (!value.IsNumber())
                return FieldError(line, path, FormatString("expected a number, found %s", value.KindName()));
            return StoreFloat(node, value.AsDouble(), bytes, line);
        }
        const IntegerType* integer = FindIntegerType(type);
        if (integer == nullptr)
            return FieldError(line, path, FormatString("fields of type '%s' cannot be given", type.c_str()));
        // The table's size drives the byte loop below, so it has to agree with the size that
        // EncodeValue reads and writes.
        if (integer->size != node.m_ByteSize)
            return Mismatch(line);
        // Script booleans are stored as UInt8, so such a field takes true and false as well.
        if (type == "UInt8" && value.kind == SceneValue::kBool)
        {
            bytes[0] = value.boolean ? 1 : 0;
            return true;
        }
        if (value.kind != SceneValue::kInteger && value.kind != SceneValue::kUnsigned)
            return FieldError(line, path, FormatString("expected an integer, found %s", value.KindName()));
        // Negative values are settled by the minimum alone, because the cast would turn -1 into a
        // huge unsigned number and fail the maximum. So 200 fits UInt8 but not SInt8, and -1 fits
        // SInt8 but not UInt8.
        bool fits = value.kind == SceneValue::kInteger
                        ? value.integer >= integer->minimum &&
                              (value.integer < 0 || static_cast<uint64_t>(value.integer) <= integer->maximum)
                        : value.unsignedInteger <= integer->maximum;
        if (!fits)
            return FieldError(line, path, FormatString("the value does not fit a field of type '%s'", type.c_str()));
        // For SInt16, -2 is cast to FFFF...FFFE and its low two bytes, FE FF, are stored.
        uint64_t stored = value.kind == SceneValue::kInteger ? static_cast<uint64_t>(value.integer)
                                                             : value.unsignedInteger;
        // Little-endian, the low bytes of the two's complement.
        for (int i = 0; i < integer->size; ++i)
            bytes[i] = static_cast<uint8_t>(stored >> (8 * i));
        return true;
    }

    // The number is rounded to single precision for a float field. A type name paired with another
    // byte size counts as a disagreement within the class, so it is reported without a field path.
    bool StoreFloat(const TypeTree& node, double number, uint8_t* bytes, int line)
    {
        if (node.m_Type == "float" && node.m_ByteSize == 4)
        {
            float narrow = static_cast<float>(number);
            std::memcpy(bytes, &narrow, sizeof(narrow));
            return true;
        }
        if (node.m_Type == "double" && node.m_ByteSize == 8)
        {
            std::memcpy(bytes, &number, sizeof(number));
            return true;
        }
        return Mismatch(line);
    }

    // Output must go through here and not straight to the writer, or skipped defaults would end up
    // in the stream.
    void Write(const void* data, size_t size)
    {
        if (m_Discarding == 0)
            m_Writer.Write(data, size);
    }

    // The field path that the old one stands for, or empty.
    std::string FormerNameTarget(const std::string& oldPath) const
    {
        // EncodeRecord uses this only to accept a key as known; the value itself is fetched later
        // by FindByFormerName.
        if (m_Source.formerNames != nullptr)
            for (const auto& [former, current] : *m_Source.formerNames)
                if (former == oldPath)
                    return current;
        return {};
    }

    // The value the record at the path gives for its field under one of the field's old names.
    const SceneValue* FindByFormerName(const SceneValue& value, const std::string& path,
                                       const std::string& fieldName) const
    {
        if (m_Source.formerNames == nullptr)
            return nullptr;
        const std::string fieldPath = Join(path, fieldName);
        // Cuts the record's path and its dot off the former path, leaving the key to look up. For
        // the path "m_Colors" the prefix is 9, so "m_Colors.normalColor" gives "normalColor". The
        // size test keeps substr in range and the key from being empty.
        const size_t prefix = path.empty() ? 0 : path.size() + 1;
        // A field may have several former names; the first pair in the list whose name is present
        // supplies the value.
        for (const auto& [former, current] : *m_Source.formerNames)
            if (current == fieldPath && former.size() > prefix)
                if (const SceneValue* given = value.Find(former.substr(prefix)))
                    return given;
        return nullptr;
    }

    static bool HasChild(const TypeTree& node, const std::string& name)
    {
        for (const TypeTree* child : node.m_Children)
            if (child->m_Name == name)
                return true;
        return false;
    }

    static std::string Join(const std::string& path, const std::string& name)
    {
        return path.empty() ? name : path + "." + name;
    }

    // Returns the result of Fail, so that callers can report and leave in a single statement.
    bool FieldError(int line, const std::string& path, const std::string& message)
    {
        return m_Diagnostics.Fail(
            line, FormatString("field '%s' of %s: %s", path.c_str(), m_Source.objectName.c_str(), message.c_str()));
    }

    // The class's type tree and its default stream disagree: a fault of the class, not of the description.
    bool Mismatch(int line)
    {
        return m_Diagnostics.Fail(line, FormatString("the stored form of %s does not follow its type tree",
                                                     m_Source.objectName.c_str()));
    }

    // The sink is declared before the writer that is initialized with it, so it is constructed
    // first and destroyed last.
    const StoredObjectSource& m_Source;
    ByteCursor m_Defaults;
    SceneReferenceResolver& m_References;
    SceneDiagnostics& m_Diagnostics;
    MemoryCacheWriter m_Sink;
    CacheBlockWriter m_Writer;
    // Above 0 while default elements are passed over without being written.
    int m_Discarding = 0;
};
}  // namespace storedfieldencoder_detail

using namespace storedfieldencoder_detail;

// Earlier contents of the output are dropped even when encoding fails, and only a true result
// vouches for the bytes left in it.
bool EncodeStoredFields(const StoredObjectSource& source, SceneReferenceResolver& references,
                        SceneDiagnostics& diagnostics, std::vector<uint8_t>& output)
{
    output.clear();
    StoredFieldEncoder encoder(source, references, diagnostics, output);
    return encoder.Run();
}
