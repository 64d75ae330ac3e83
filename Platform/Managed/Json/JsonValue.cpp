/*
 * Reads JSON text into a tree of JsonValue in one forward pass of recursive descent. ParseJson
 * hands the text to a Parser, whose methods share one byte position, m_At: each construct is
 * entered at its first byte and left just past its last. An error records its place and returns
 * false, which the callers pass straight up. Strings become UTF-16 on the way, from UTF-8 bytes or
 * from escapes, and MemberNames watches each object for names given twice.
 */
#include "Platform/Managed/Json/JsonValue.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "Platform/Managed/Utf.h"

namespace managed {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point; 0 when
// the bytes there are not UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
int DecodeUtf8(std::string_view text, char32_t& codePoint) {
    // The first byte is read unchecked, so the text must not be empty; callers compare m_At with
    // the end first. C3 A9 gives 3, then 3 * 64 + 41 = 233, which is U+00E9, with length 2.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    int length;
    char32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // C0 and C1 are left out because they could only start overlong forms of ASCII; leads from F5
    // up would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < static_cast<size_t>(length)) return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // The lead byte does not rule out everything: E0 80 80 decodes to 0, below the minimum of
    // 0x800 for three bytes.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return length;
}

// Code points from U+10000 up become a surrogate pair: U+1F600 leaves 0xF600 after the
// subtraction, whose upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
void AppendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// The names of an object's members so far, for the check that none is given twice: searched one by
// one while the object is small, through a hash table of member indices once it is not, so that an
// object of many members does not cost the square of their count.
class MemberNames {
public:
    explicit MemberNames(const std::vector<JsonMember>& members) : m_Members(members) {}

    // Whether the last member's name is also an earlier member's; when not, it joins the names.
    bool LastIsTaken() {
        // Has to be called once after each append: there is then at least one member, and the
        // earlier ones are known to differ.
        const size_t last = m_Members.size() - 1;
        if (last < kIndexFrom) {
            for (size_t i = 0; i < last; ++i)
                if (m_Members[i].name == m_Members[last].name) return true;
            return false;
        }
        // Keeps the table at most half full, so a probe always meets a free slot and ends. The
        // 17th member is the first to come here: the empty table is rebuilt for 68 slots, which
        // rounds up to 128 and lasts until the 65th member.
        if (m_Slots.size() < 2 * m_Members.size()) Rebuild(4 * m_Members.size());
        return !Insert(last);
    }

private:
    static constexpr size_t kIndexFrom = 16;

    size_t Hash(size_t index) const { return std::hash<std::u16string_view>()(m_Members[index].name); }

    // Open addressing over a power-of-two table; a slot holds a member's index plus one, 0 when free.
    bool Insert(size_t index) {
        const size_t mask = m_Slots.size() - 1;
        for (size_t slot = Hash(index) & mask;; slot = (slot + 1) & mask) {
            if (m_Slots[slot] == 0) {
                m_Slots[slot] = index + 1;
                return true;
            }
            if (m_Members[m_Slots[slot] - 1].name == m_Members[index].name) return false;
        }
    }

    // Every member but the last, into a table of at least `size` slots.
    void Rebuild(size_t size) {
        size_t slots = 64;
        while (slots < size) slots *= 2;
        m_Slots.assign(slots, 0);
        // These names have passed the check already, so the result of Insert is not needed. The
        // last one is left to the caller, who must learn whether it was taken.
        for (size_t i = 0; i + 1 < m_Members.size(); ++i) Insert(i);
    }

    // The vector itself, read by index, since its elements can move when the parser appends.
    const std::vector<JsonMember>& m_Members;
    std::vector<size_t> m_Slots;
};

class Parser {
public:
    Parser(std::string_view text, JsonError& error) : m_Text(text), m_Error(error) {}

    bool ParseDocument(JsonValue& value) {
        // A UTF-8 byte order mark is skipped and the first line starts after it, so that columns
        // still count from 1.
        if (m_Text.substr(0, 3) == "\xEF\xBB\xBF") m_At = 3, m_LineStart = 3;
        SkipSpace();
        if (!ParseValue(value, 1)) return false;
        SkipSpace();
        if (m_At < m_Text.size()) return Unexpected("after the value");
        return true;
    }

private:
    bool ParseValue(JsonValue& value, int depth) {
        // Stored before parsing moves on, so the position is that of the value's first character;
        // later reports about the value use it.
        value.line = m_Line;
        value.column = Column();
        if (m_At >= m_Text.size()) return Fail("the text ends where a value was expected");
        switch (m_Text[m_At]) {
            case '{': return ParseObject(value, depth);
            case '[': return ParseArray(value, depth);
            case '"': value.kind = JsonValue::kString; return ParseString(value.text);
            case 't': value.kind = JsonValue::kBool; value.boolean = true; return ParseWord("true");
            case 'f': value.kind = JsonValue::kBool; return ParseWord("false");
            case 'n': value.kind = JsonValue::kNull; return ParseWord("null");
            default: break;
        }
        if (m_Text[m_At] == '-' || IsDigit(m_Text[m_At])) return ParseNumber(value);
        return Unexpected("where a value was expected");
    }

    bool ParseObject(JsonValue& value, int depth) {
        // The outermost value has depth 1. The limit bounds the recursion of the parser, and with
        // it that of walks over the finished tree.
        if (depth > kMaxJsonDepth) return Fail("objects and arrays nest deeper than " + std::to_string(kMaxJsonDepth));
        value.kind = JsonValue::kObject;
        ++m_At;
        SkipSpace();
        if (Peek('}')) return ++m_At, true;
        MemberNames names(value.members);
        for (;;) {
            SkipSpace();
            if (!Peek('"')) return Unexpected("where a member name was expected");
            const size_t nameStart = m_At;
            // The reference stays good while the value is parsed, because the nested calls append
            // to member.value and not to this vector.
            JsonMember& member = value.members.emplace_back();
            if (!ParseString(member.name)) return false;
            if (names.LastIsTaken()) {
                m_At = nameStart;
                return Fail("the member \"" + Utf16ToUtf8(member.name) + "\" is given twice");
            }
            SkipSpace();
            if (!Peek(':')) return Unexpected("where ':' was expected");
            ++m_At;
            SkipSpace();
            if (!ParseValue(member.value, depth + 1)) return false;
            SkipSpace();
            if (Peek('}')) return ++m_At, true;
            if (!Peek(',')) return Unexpected("where ',' or '}' was expected");
            // A name has to follow the comma, so {"a":1,} fails at the closing brace.
            ++m_At;
        }
    }

    bool ParseArray(JsonValue& value, int depth) {
        if (depth > kMaxJsonDepth) return Fail("objects and arrays nest deeper than " + std::to_string(kMaxJsonDepth));
        value.kind = JsonValue::kArray;
        ++m_At;
        SkipSpace();
        if (Peek(']')) return ++m_At, true;
        for (;;) {
            SkipSpace();
            value.items.emplace_back();
            if (!ParseValue(value.items.back(), depth + 1)) return false;
            SkipSpace();
            if (Peek(']')) return ++m_At, true;
            if (!Peek(',')) return Unexpected("where ',' or ']' was expected");
            ++m_At;
        }
    }

    bool ParseString(std::u16string& out) {
        // A string never spans lines, so its start is on the current line.
        const size_t start = m_At;
        ++m_At;
        for (;;) {
            if (m_At >= m_Text.size()) {
                m_At = start;
                return Fail("unterminated string");
            }
            const char c = m_Text[m_At];
            if (c == '"') return ++m_At, true;
            if (c == '\\') {
                if (!ParseEscape(out)) return false;
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                if (c == '\n') {
                    // Back to the opening quote, which is where the error is reported; other
                    // control characters are reported at their own place.
                    m_At = start;
                    return Fail("unterminated string");
                }
                return Fail("a control character inside a string");
            }
            if (static_cast<unsigned char>(c) < 0x80) {
                out.push_back(static_cast<char16_t>(c));
                ++m_At;
                continue;
            }
            char32_t codePoint = 0;
            const int length = DecodeUtf8(m_Text.substr(m_At), codePoint);
            if (length == 0) return Fail("bytes that are not UTF-8");
            AppendUtf16(out, codePoint);
            m_At += static_cast<size_t>(length);
        }
    }

    bool ParseEscape(std::u16string& out) {
        if (m_At + 1 >= m_Text.size()) return Fail("unterminated string");
        const char c = m_Text[m_At + 1];
        char16_t plain = 0;
        switch (c) {
            case '"': plain = u'"'; break;
            case '\\': plain = u'\\'; break;
            case '/': plain = u'/'; break;
            case 'b': plain = u'\b'; break;
            case 'f': plain = u'\f'; break;
            case 'n': plain = u'\n'; break;
            case 'r': plain = u'\r'; break;
            case 't': plain = u'\t'; break;
            case 'u': break;
            default: return Fail("an unknown escape in a string");
        }
        if (c != 'u') {
            out.push_back(plain);
            m_At += 2;
            return true;
        }
        // Six characters in all, from the backslash to the last digit; the digits 00E9 give 14 *
        // 16 + 9 = 233. A character past U+FFFF takes two escapes, each adding one unit of the
        // pair.
        if (m_At + 6 > m_Text.size()) return Fail("a \\u escape needs four hexadecimal digits");
        uint32_t unit = 0;
        for (size_t i = 2; i < 6; ++i) {
            const int digit = HexDigit(m_Text[m_At + i]);
            if (digit < 0) return Fail("a \\u escape needs four hexadecimal digits");
            unit = unit * 16 + static_cast<uint32_t>(digit);
        }
        // A lone surrogate is kept as it is: strings of 16-bit units may hold one.
        out.push_back(static_cast<char16_t>(unit));
        m_At += 6;
        return true;
    }

    bool ParseNumber(JsonValue& value) {
        const size_t start = m_At;
        bool integral = true;
        if (Peek('-')) ++m_At;
        // A leading zero stands alone: in 01 the number ends after the 0, and the 1 is refused by
        // whichever check comes next.
        if (Peek('0')) {
            ++m_At;
        } else if (m_At < m_Text.size() && IsDigit(m_Text[m_At])) {
            while (m_At < m_Text.size() && IsDigit(m_Text[m_At])) ++m_At;
        } else {
            return Unexpected("in a number");
        }
        if (Peek('.')) {
            integral = false;
            ++m_At;
            if (m_At >= m_Text.size() || !IsDigit(m_Text[m_At])) return Unexpected("in a number");
            while (m_At < m_Text.size() && IsDigit(m_Text[m_At])) ++m_At;
        }
        if (Peek('e') || Peek('E')) {
            integral = false;
            ++m_At;
            if (Peek('+') || Peek('-')) ++m_At;
            if (m_At >= m_Text.size() || !IsDigit(m_Text[m_At])) return Unexpected("in a number");
            while (m_At < m_Text.size() && IsDigit(m_Text[m_At])) ++m_At;
        }
        const char* first = m_Text.data() + start;
        const char* last = m_Text.data() + m_At;
        double number = 0.0;
        // The grammar is checked by hand above because from_chars takes more than JSON allows,
        // such as inf or a bare trailing point; here it only converts.
        const std::from_chars_result read = std::from_chars(first, last, number);
        // 1e999 ends here whether from_chars reports the range or returns an infinity. m_At goes
        // back so that the error points at the number's first character.
        if (read.ec == std::errc::result_out_of_range || (read.ec == std::errc() && !std::isfinite(number))) {
            m_At = start;
            return Fail("a number out of range");
        }
        if (read.ec != std::errc() || read.ptr != last) {
            m_At = start;
            return Fail("a number that cannot be read");
        }
        value.kind = JsonValue::kNumber;
        value.number = number;
        value.integral = integral;
        return true;
    }

    bool ParseWord(std::string_view word) {
        // m_At has not moved yet, so trux is reported at its t; nullx passes here and fails at the
        // x in the caller's next check.
        if (m_Text.substr(m_At, word.size()) != word) return Unexpected("where a value was expected");
        m_At += word.size();
        return true;
    }

    // The one place that counts lines, which is enough because strings refuse a raw line feed. A
    // carriage return is plain space, so CR LF counts once.
    void SkipSpace() {
        while (m_At < m_Text.size()) {
            const char c = m_Text[m_At];
            if (c == '\n') {
                ++m_Line;
                m_LineStart = m_At + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++m_At;
        }
    }

    bool Peek(char c) const { return m_At < m_Text.size() && m_Text[m_At] == c; }
    // Counts bytes, so a character of two UTF-8 bytes moves the column by two.
    int Column() const { return static_cast<int>(m_At - m_LineStart) + 1; }

    // What is at the current place, in words, then why it is wrong there.
    bool Unexpected(const char* where) {
        if (m_At >= m_Text.size()) return Fail(std::string("the text ends ") + where);
        const unsigned char c = static_cast<unsigned char>(m_Text[m_At]);
        char32_t codePoint = 0;
        if (c >= 0x80 && DecodeUtf8(m_Text.substr(m_At), codePoint) == 0) return Fail("bytes that are not UTF-8");
        if (c >= 0x20 && c < 0x7F) return Fail(std::string("unexpected '") + static_cast<char>(c) + "' " + where);
        return Fail(std::string("an unexpected character ") + where);
    }

    // Takes the position as it is now, so a caller that wants to point at an earlier place moves
    // m_At back first.
    bool Fail(std::string message) {
        m_Error.line = m_Line;
        m_Error.column = Column();
        m_Error.message = std::move(message);
        return false;
    }

    std::string_view m_Text;
    JsonError& m_Error;
    size_t m_At = 0;
    size_t m_LineStart = 0;
    int m_Line = 1;
};

}  // namespace

// Null when no member has the name. The pointer goes into members, so it lasts only while that
// vector is unchanged.
const JsonValue* JsonValue::Find(std::u16string_view name) const {
    for (const JsonMember& member : members)
        if (member.name == name) return &member.value;
    return nullptr;
}

const char* JsonValue::KindName() const {
    switch (kind) {
        case kNull: return "null";
        case kBool: return "true or false";
        case kNumber: return "a number";
        case kString: return "a string";
        case kArray: return "an array";
        case kObject: return "an object";
    }
    return "a value";
}

std::string JsonError::ToString() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

bool ParseJson(std::string_view text, JsonValue& value, JsonError& error) {
    // Parsing appends to strings and vectors and does not set every field, so it has to start from
    // a fresh value.
    value = JsonValue();
    Parser parser(text, error);
    if (parser.ParseDocument(value)) return true;
    // Drops what was read before the error, so that no caller sees half a tree.
    value = JsonValue();
    return false;
}

}  // namespace managed
