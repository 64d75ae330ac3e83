/*
 * Turns JSON text into a tree of SceneValue nodes and converts parts of that tree into strings and
 * raw bytes. Parsing is a single pass: an iterator feeds characters to the JSON library and counts
 * lines, while a builder receives the library's events and stamps each new node with the current
 * line through a position they share. Afterwards text file references can be replaced in place,
 * and byte values decoded from any of their written forms. Parsing and text file errors carry
 * source and line; byte decoding returns a bare message, leaving the place to the caller.
 */
#include "tools/SceneCompiler/SceneValue.h"

#include <cctype>
#include <cstring>
#include <iterator>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"

namespace scenevalue_detail
{
// Deeper nesting is refused: the value tree is walked, copied and freed recursively.
constexpr size_t kMaximumDepth = 200;

// Where the parser has read up to. Shared by the copies of one iterator.
struct ReadPosition
{
    int line = 1;
    // The line of the last character that was not blank: where the token just read ends.
    int tokenLine = 1;
};

// Hands the text to the parser one character at a time and counts lines on the way.
class LineCountingIterator
{
public:
    // Single pass only: the copies share one position, so advancing two of them over the same text
    // would count its lines twice.
    typedef std::input_iterator_tag iterator_category;
    typedef char value_type;
    typedef std::ptrdiff_t difference_type;
    typedef const char* pointer;
    typedef const char& reference;

    LineCountingIterator(const char* at, ReadPosition* position) : m_At(at), m_Position(position) {}

    reference operator*() const { return *m_At; }
    // Counts the character being left. A number ends only once the character after it has been
    // read, so in "1" followed by a line break, line has already moved on when the value is
    // reported, while tokenLine still names the line of the 1.
    LineCountingIterator& operator++()
    {
        char c = *m_At;
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            m_Position->tokenLine = m_Position->line;
        if (c == '\n')
            ++m_Position->line;
        ++m_At;
        return *this;
    }
    bool operator==(const LineCountingIterator& other) const { return m_At == other.m_At; }
    bool operator!=(const LineCountingIterator& other) const { return m_At != other.m_At; }

private:
    const char* m_At;
    ReadPosition* m_Position;
};

// Builds the value tree from the parser's events.
class SceneValueBuilder : public nlohmann::json_sax<nlohmann::json>
{
public:
    // Keeps references to all three arguments, so they must outlive the builder.
    SceneValueBuilder(SceneValue& root, const ReadPosition& position, const std::string& sourceName)
        : m_Root(root), m_Position(position), m_SourceName(sourceName)
    {
    }

    bool null() override { return Add(SceneValue::kNull) != nullptr; }
    bool boolean(bool value) override
    {
        Add(SceneValue::kBool)->boolean = value;
        return true;
    }
    bool number_integer(number_integer_t value) override
    {
        Add(SceneValue::kInteger)->integer = value;
        return true;
    }
    // The library reports non-negative integers here and negative ones through number_integer. So
    // 5 is stored as kInteger, and 9223372036854775808, one above the int64 maximum, as kUnsigned.
    bool number_unsigned(number_unsigned_t value) override
    {
        // Every value that fits is an integer; only larger ones keep the unsigned kind.
        if (value <= static_cast<uint64_t>(INT64_MAX))
            Add(SceneValue::kInteger)->integer = static_cast<int64_t>(value);
        else
            Add(SceneValue::kUnsigned)->unsignedInteger = value;
        return true;
    }
    // A number written with a fraction or exponent arrives here even when it is whole, so 1.0 is
    // kFloat and is refused where kInteger is required, as in a byte list. An integer too large
    // for uint64 comes here too.
    bool number_float(number_float_t value, const string_t&) override
    {
        Add(SceneValue::kFloat)->number = value;
        return true;
    }
    bool string(string_t& value) override
    {
        Add(SceneValue::kString)->text = value;
        return true;
    }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override
    {
        // The stack holds one entry per open list or object, so the 200th level is accepted and
        // the 201st refused.
        if (m_Stack.size() >= kMaximumDepth)
            return TooDeep();
        m_Stack.push_back(Add(SceneValue::kObject));
        // Lists push no key set. Keys arrive only while an object is innermost, so the last set
        // belongs to that object.
        m_KeysOfOpenObjects.emplace_back();
        return true;
    }
    bool key(string_t& key) override
    {
        // insert reports whether the key was new, which finds duplicates without scanning the
        // members already read.
        if (!m_KeysOfOpenObjects.back().insert(key).second)
            return Fail(FormatString("the key \"%s\" is given twice", key.c_str()));
        // The member starts with a null value; the next value event fills it in through Add.
        m_Stack.back()->members.push_back(SceneMember{key, SceneValue()});
        return true;
    }
    bool end_object() override
    {
        m_Stack.pop_back();
        m_KeysOfOpenObjects.pop_back();
        return true;
    }
    bool start_array(std::size_t) override
    {
        if (m_Stack.size() >= kMaximumDepth)
            return TooDeep();
        m_Stack.push_back(Add(SceneValue::kArray));
        return true;
    }
    bool end_array() override
    {
        m_Stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& exception) override
    {
        // Drop the library's "[json.exception...] " tag.
        std::string message = exception.what();
        size_t tagEnd = message.find("] ");
        if (tagEnd != std::string::npos)
            message.erase(0, tagEnd + 2);
        m_Error = FormatString("%s:%d: %s", m_SourceName.c_str(), m_Position.line, message.c_str());
        return false;
    }

    const std::string& GetError() const { return m_Error; }

private:
    // The new value: the root, the next array item, or the value of the key just read.
    SceneValue* Add(SceneValue::Kind kind)
    {
        // With nothing open, the value is the root itself. In a list a new item is appended; in an
        // object the member was already added by key, so its value is filled in.
        SceneValue* value = &m_Root;
        if (!m_Stack.empty())
        {
            SceneValue* container = m_Stack.back();
            if (container->kind == SceneValue::kArray)
            {
                container->items.emplace_back();
                value = &container->items.back();
            }
            else
                value = &container->members.back().value;
        }
        value->kind = kind;
        // For a list or object this is the line of its opening bracket, because the event comes
        // before its contents are read.
        value->line = m_Position.tokenLine;
        return value;
    }

    bool TooDeep() { return Fail(FormatString("lists and objects nest deeper than %zu levels", kMaximumDepth)); }

    // Returning false from an event makes the library stop at once without calling parse_error, so
    // this message is the one that remains.
    bool Fail(const std::string& message)
    {
        m_Error = FormatString("%s:%d: %s", m_SourceName.c_str(), m_Position.tokenLine, message.c_str());
        return false;
    }

    SceneValue& m_Root;
    const ReadPosition& m_Position;
    const std::string& m_SourceName;
    // The open arrays and objects. Only the innermost one grows, so the
    // addresses of the outer ones stay valid.
    std::vector<SceneValue*> m_Stack;
    // The keys given so far in each open object, innermost last.
    std::vector<std::unordered_set<std::string>> m_KeysOfOpenObjects;
    std::string m_Error;
};
}  // namespace scenevalue_detail

using namespace scenevalue_detail;

// A linear scan in written order. The parser refuses repeated keys, so in a parsed object the
// first match is the only one. The pointer is good only until members is changed.
const SceneValue* SceneValue::Find(const std::string& key) const
{
    for (const SceneMember& member : members)
        if (member.key == key)
            return &member.value;
    return nullptr;
}

// This and the following makers set the kind, the field that belongs to it and the line; the other
// fields keep their defaults. The line lets later errors about a made value still point into the
// description.
SceneValue MakeSceneInteger(int64_t number, int line)
{
    SceneValue value;
    value.kind = SceneValue::kInteger;
    value.integer = number;
    value.line = line;
    return value;
}

SceneValue MakeSceneNumber(double number, int line)
{
    SceneValue value;
    value.kind = SceneValue::kFloat;
    value.number = number;
    value.line = line;
    return value;
}

SceneValue MakeSceneString(const std::string& text, int line)
{
    SceneValue value;
    value.kind = SceneValue::kString;
    value.text = text;
    value.line = line;
    return value;
}

// Starts empty; the caller appends to items, or to members for a record.
SceneValue MakeSceneList(int line)
{
    SceneValue value;
    value.kind = SceneValue::kArray;
    value.line = line;
    return value;
}

SceneValue MakeSceneRecord(int line)
{
    SceneValue value;
    value.kind = SceneValue::kObject;
    value.line = line;
    return value;
}

SceneValue MakeSceneHexBytes(const std::vector<uint8_t>& bytes, int line)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes)
    {
        // High half first: 0x3f becomes "3f", the order DecodeHex expects.
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 15]);
    }
    return MakeSceneString(text, line);
}

// Integers beyond 2 to the 53rd may be rounded, since a double cannot hold each of them exactly.
double SceneValue::AsDouble() const
{
    switch (kind)
    {
    case kInteger:
        return static_cast<double>(integer);
    case kUnsigned:
        return static_cast<double>(unsignedInteger);
    case kFloat:
        return number;
    default:
        return 0.0;
    }
}

const char* SceneValue::KindName() const
{
    switch (kind)
    {
    case kNull:
        return "null";
    case kBool:
        return "true or false";
    case kInteger:
    case kUnsigned:
        return "an integer";
    case kFloat:
        return "a number";
    case kString:
        return "a string";
    case kArray:
        return "a list";
    case kObject:
        return "an object";
    case kObjectLink:
        return "a link";
    }
    // Reached only by a kind outside the enum. The switch has no default, so compilers can warn
    // when a new kind lacks a name.
    return "a value";
}

bool ParseSceneValue(const std::string& text, const std::string& sourceName, SceneValue& root, std::string& error)
{
    // The builder appends to what it is given, so earlier contents must go first. After a failure
    // the root may hold the part read so far.
    root = SceneValue();
    ReadPosition position;
    SceneValueBuilder builder(root, position, sourceName);
    LineCountingIterator first(text.data(), &position);
    LineCountingIterator last(text.data() + text.size(), &position);
    // The library also rejects anything but blanks after the first complete value.
    if (nlohmann::json::sax_parse(first, last, &builder))
        return true;
    error = builder.GetError();
    if (error.empty())
        error = FormatString("%s:%d: the description could not be read", sourceName.c_str(), position.line);
    return false;
}

namespace scenevalue_detail
{
bool DecodeHex(const std::string& text, std::vector<uint8_t>& bytes, std::string& message)
{
    // Comes first because the loop below reads the digits in pairs, and an odd length would put
    // the last i + 1 past the final digit.
    if (text.size() % 2 != 0)
    {
        message = "a hexadecimal byte string needs an even number of digits";
        return false;
    }
    // Every pair is checked before the conversion, so a failure leaves bytes untouched and the
    // message can quote the pair, such as '0g'. The casts are needed because isxdigit is undefined
    // for negative char values.
    for (size_t i = 0; i < text.size(); i += 2)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
        {
            message = FormatString("'%c%c' is not a hexadecimal byte", text[i], text[i + 1]);
            return false;
        }
    // Two digits make one byte: "00ff10" has six digits and gives three bytes.
    bytes.resize(text.size() / 2);
    HexToBytes(text.data(), bytes.size(), bytes.data());
    return true;
}

// {"float32": [...]} or {"uint16": [...]}: numbers packed little-endian, as vertex and index data are stored.
bool PackNumbers(const SceneValue& value, std::vector<uint8_t>& bytes, std::string& message)
{
    // The caller must have checked that there is exactly one member and that its key is "float32"
    // or "uint16"; the code below takes any key other than "float32" as "uint16".
    const std::string& form = value.members[0].key;
    const SceneValue& list = value.members[0].value;
    if (list.kind != SceneValue::kArray)
    {
        message = FormatString("\"%s\" takes a list of numbers", form.c_str());
        return false;
    }
    for (const SceneValue& item : list.items)
    {
        // kUnsigned is refused as well, so integers above the int64 range are not accepted even
        // for "float32".
        if (item.kind != SceneValue::kInteger && item.kind != SceneValue::kFloat)
        {
            message = FormatString("\"%s\" takes a list of numbers", form.c_str());
            return false;
        }
        // Large enough for either form; size tells how many of the four bytes were filled.
        uint8_t packed[4];
        size_t size = 0;
        if (form == "float32")
        {
            // Integers are welcome here: 1 is stored as 1.0f, the bytes 00 00 80 3f. Values a
            // float cannot hold exactly are rounded. The bytes are copied in the machine's own
            // order, so the packed form relies on a little-endian host.
            const float number = static_cast<float>(item.AsDouble());
            std::memcpy(packed, &number, sizeof(number));
            size = sizeof(number);
        }
        else
        {
            // Whole numbers written as 3.0 are refused too, as their kind is kFloat. An accepted
            // 300 is 0x012c and is stored as 2c 01.
            if (item.kind != SceneValue::kInteger || item.integer < 0 || item.integer > 65535)
            {
                message = "\"uint16\" takes integers from 0 to 65535";
                return false;
            }
            const uint16_t number = static_cast<uint16_t>(item.integer);
            std::memcpy(packed, &number, sizeof(number));
            size = sizeof(number);
        }
        // Appended item by item, so after an error bytes holds the items before the bad one and
        // should not be used.
        bytes.insert(bytes.end(), packed, packed + size);
    }
    return true;
}
}  // namespace scenevalue_detail

bool GetSceneBytes(const SceneValue& value, std::vector<uint8_t>& bytes, std::string& message)
{
    bytes.clear();
    // A bare string is read as hexadecimal digits, not as text; text needs the {"text": ...} form.
    if (value.kind == SceneValue::kString)
        return DecodeHex(value.text, bytes, message);
    // The single-member test is strict: an object with a second key matches none of the forms and
    // ends in the error at the bottom.
    if (value.kind == SceneValue::kObject && value.members.size() == 1 && value.members[0].key == "text" &&
        value.members[0].value.kind == SceneValue::kString)
    {
        const std::string& text = value.members[0].value.text;
        // The UTF-8 bytes go in as they are, with no terminating zero: "abc" gives three bytes.
        bytes.assign(text.begin(), text.end());
        return true;
    }
    if (value.kind == SceneValue::kObject && value.members.size() == 1 &&
        (value.members[0].key == "float32" || value.members[0].key == "uint16"))
        return PackNumbers(value, bytes, message);
    if (value.kind == SceneValue::kArray)
    {
        for (const SceneValue& item : value.items)
        {
            // The kind is tested first because integer holds a number only for kInteger; 255
            // passes, 256 and 1.0 do not.
            if (item.kind != SceneValue::kInteger || item.integer < 0 || item.integer > 255)
            {
                message = "a byte list holds numbers from 0 to 255";
                return false;
            }
            bytes.push_back(static_cast<uint8_t>(item.integer));
        }
        return true;
    }
    message = FormatString("expected bytes (a list of numbers, a hexadecimal string, {\"text\": ...}, "
                           "{\"float32\": [...]} or {\"uint16\": [...]}), found %s",
                           value.KindName());
    return false;
}

bool ResolveSceneTextFiles(SceneValue& root, const std::string& sourceName, const std::string& baseFolder,
                           std::string& error)
{
    // Only an object with "textFile" as its sole member is a reference. With further members it is
    // an ordinary object, and its values are walked below like any other.
    if (root.kind == SceneValue::kObject && root.members.size() == 1 && root.members[0].key == "textFile")
    {
        const SceneValue& path = root.members[0].value;
        if (path.kind != SceneValue::kString || path.text.empty())
        {
            error = FormatString("%s:%d: \"textFile\" must name a file", sourceName.c_str(), root.line);
            return false;
        }
        // A path starting with "/" is used as it stands; any other is joined to baseFolder.
        const std::string file = !path.text.empty() && path.text[0] == '/' ? path.text
                                                                           : AppendPathName(baseFolder, path.text);
        std::string text;
        if (!ReadWholeFileToString(text, file))
        {
            error = FormatString("%s:%d: %s could not be read", sourceName.c_str(), root.line, file.c_str());
            return false;
        }
        // Saved before the reset, so the new string keeps the line of the reference and later
        // errors point there.
        const int line = root.line;
        // Drops the members, and with them the string that path refers to, so path must not be
        // used from here on. The file's text is already held in a separate string.
        root = SceneValue();
        root.kind = SceneValue::kString;
        root.line = line;
        root.text = std::move(text);
        return true;
    }
    // Only lists have items and only objects have members, so at most one of these loops does
    // anything, and plain values pass through unchanged. The first failure stops the walk, leaving
    // the references before it already replaced.
    for (SceneValue& item : root.items)
        if (!ResolveSceneTextFiles(item, sourceName, baseFolder, error))
            return false;
    for (SceneMember& member : root.members)
        if (!ResolveSceneTextFiles(member.value, sourceName, baseFolder, error))
            return false;
    return true;
}
