/*
 * Walks a description text one line at a time by a single position that moves forward and never
 * back. PeekDepth consumes the leading tabs of the next line and caches their number; NextLine
 * then takes the rest of the line and drops the cache, and ReadLine, ReadTypedLine and ReadKeyLine
 * build on it. A caller therefore peeks the depth first and reads afterwards, since a line read
 * without peeking still carries its tabs. The Expect methods turn a rejected line into an
 * exception, and GetReference works apart from the text.
 */
#include "Game/Levels/ComponentTextReader.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/DescriptionKeywords.h"
#include "Platform/Managed/StandardExceptions.h"

MANAGED_REGISTER(Game::ComponentTextReader, Game::kGameImage, "", "ComponentTextReader")
{
    builder.Sealed();
    MANAGED_FIELD(references);
    MANAGED_NATIVE_FIELD(m_Text);
    MANAGED_NATIVE_FIELD(m_Position);
    MANAGED_NATIVE_FIELD(m_Depth);
    MANAGED_NATIVE_FIELD(m_DepthValid);
    MANAGED_METHOD(PeekDepth);
    MANAGED_METHOD(ReadLine);
    MANAGED_METHOD(ReadTypedLine);
    MANAGED_METHOD(ReadKeyLine);
    MANAGED_METHOD(GetReference);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
Ref<String> LineText(std::u16string_view text) { return String::New(text); }

// The words of a line between single spaces, one at a time, without gathering them.
class WordCursor
{
public:
    explicit WordCursor(std::u16string_view line) : m_Line(line) {}
    std::u16string_view Next()
    {
        // Two spaces in a row give an empty word between them, which keeps the number of words
        // equal to the number of spaces plus one.
        const size_t space = m_Line.find(u' ', m_Start);
        const std::u16string_view word =
            m_Line.substr(m_Start, space == std::u16string_view::npos ? std::u16string_view::npos : space - m_Start);
        // After the last word the start moves to the line's end, so further calls give empty
        // words.
        m_Start = space == std::u16string_view::npos ? m_Line.size() : space + 1;
        return word;
    }

private:
    std::u16string_view m_Line;
    size_t m_Start = 0;
};
}  // namespace

ComponentTextReader::ComponentTextReader(Ref<String> text, Ref<ReferenceList> references_)
    : references(std::move(references_))
{
    if (text)
        m_Text.assign(text->View());
}

ComponentTextReader::ComponentTextReader(std::u16string text, Ref<ReferenceList> references_)
    : references(std::move(references_)), m_Text(std::move(text))
{
}

int32_t ComponentTextReader::PeekDepth()
{
    if (m_DepthValid)
        return m_Depth;
    m_Depth = 0;
    // The tabs are consumed here, so a second count would find none; the cached depth is what lets
    // a caller peek repeatedly.
    while (m_Position < m_Text.size() && m_Text[m_Position] == u'\t')
    {
        ++m_Position;
        if (++m_Depth > DescriptionKeywords::maxDepth)
            managed::Throw<managed::FormatException>("component description nested deeper than " +
                                                     std::to_string(DescriptionKeywords::maxDepth) + " levels");
    }
    m_DepthValid = true;
    return m_Depth;
}

std::u16string_view ComponentTextReader::NextLine()
{
    m_DepthValid = false;
    if (m_Position >= m_Text.size())
        managed::Throw<managed::EndOfStreamException>("component description ends in the middle of a block");
    const std::u16string_view rest = std::u16string_view(m_Text).substr(m_Position);
    const size_t end = rest.find_first_of(u"\r\n");
    if (end == std::u16string_view::npos)
    {
        m_Position = m_Text.size();
        return rest;
    }
    // CR, LF and CR LF each end one line; without the extra step below, the LF of a CR LF pair
    // would read as an empty line.
    m_Position += end + 1;
    if (rest[end] == u'\r' && end + 1 < rest.size() && rest[end + 1] == u'\n')
        ++m_Position;
    return rest.substr(0, end);
}

Ref<String> ComponentTextReader::ReadLine() { return LineText(NextLine()); }

Ref<DescriptionLine> ComponentTextReader::ReadTypedLine()
{
    // The line is consumed even when it is then rejected, so after a null result the next read
    // starts at the following line.
    const std::u16string_view line = NextLine();
    const size_t wordCount = static_cast<size_t>(std::count(line.begin(), line.end(), u' ')) + 1;
    const auto& equals = DescriptionKeywords::equalsWord;
    // Two words are a type and a name, four or more carry a value; one word, as in an empty line,
    // or three are rejected.
    if (wordCount != 2 && wordCount < 4)
        return nullptr;
    WordCursor words(line);
    const std::u16string_view type = words.Next();
    if (wordCount == 2)
        return managed::New<DescriptionLine>(LineText(type), LineText(words.Next()), nullptr);
    if (wordCount == 4)
    {
        const std::u16string_view name = words.Next();
        if (words.Next() != equals)
            return nullptr;
        return managed::New<DescriptionLine>(LineText(type), LineText(name), LineText(words.Next()));
    }
    std::u16string name;
    // A name of several words: float start Speed = 2.5 has five words, so the loop gathers start
    // and Speed and stops at the equals sign at i = 3. The value is what follows the last space,
    // 2.5.
    for (size_t i = 1; i < wordCount; ++i)
    {
        const std::u16string_view word = words.Next();
        if (word == equals)
            break;
        if (i > 1)
            name += DescriptionKeywords::nameJoint;
        name += word;
    }
    return managed::New<DescriptionLine>(LineText(type), LineText(name), LineText(line.substr(line.rfind(u' ') + 1)));
}

Ref<DescriptionLine> ComponentTextReader::ReadKeyLine()
{
    const std::u16string_view text = NextLine();
    // Splitting at the first space alone keeps later spaces in the value: Object Big Wheel gives
    // Object and Big Wheel.
    const size_t space = text.find(u' ');
    if (space == std::u16string_view::npos)
        return nullptr;
    return managed::New<DescriptionLine>(LineText(text.substr(0, space)), nullptr, LineText(text.substr(space + 1)));
}

namespace
{
Ref<DescriptionLine> Expect(Ref<DescriptionLine> line, const char* what)
{
    if (!line)
        managed::Throw<managed::FormatException>(std::string("component description has a malformed ") + what);
    return line;
}
}  // namespace

Ref<DescriptionLine> ComponentTextReader::ExpectTypedLine() { return Expect(ReadTypedLine(), "member line"); }

Ref<DescriptionLine> ComponentTextReader::ExpectKeyLine() { return Expect(ReadKeyLine(), "object or component line"); }

Ref<ZelvoEngine::Object> ComponentTextReader::GetReference(int32_t index)
{
    if (!references)
        return nullptr;
    if (index < 0 || index >= references->get_Count())
        managed::Throw<managed::ArgumentOutOfRangeException>("component description references asset " +
                                                             std::to_string(index) + " of " +
                                                             std::to_string(references->get_Count()));
    return references->get_Item(index);
}
}  // namespace Game
