/*
 * Turns the table's text into rows by splitting it into lines, then each line into pieces, and
 * reading the pieces. The splitting and trimming work on views into the caller's text, which must
 * stay alive during the call; the rows own their names and can outlive it.
 */
#include "Game/Framework/PartValueTable.h"

#include <charconv>

namespace Game
{
namespace
{
// With ' ' as separator, "a  b" gives "a" from 0 to 1, an empty piece at 2 that is dropped, then
// "b" from 3 to 4.
std::vector<std::string_view> SplitDroppingEmpty(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // The last round has no separator left, so end becomes the text's size and start moves one
    // past it, which ends the loop.
    while (start <= text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string_view Trimmed(std::string_view text)
{
    const char* const kSpace = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kSpace);
    // Needed before the substr below, whose start must not be npos when the text is all white
    // space.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool ReadNumber(std::string_view text, float& value)
{
    // from_chars takes a leading minus but no plus, so one plus is removed first: "+2\r" is read
    // as 2. It also ignores the locale, so the decimal sign is a point everywhere.
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer test refuses trailing characters: "1.5x" stops at the x and fails, though
    // value already holds 1.5 by then.
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}
}  // namespace

std::vector<PartValueRow> ParsePartValueTable(std::string_view text)
{
    std::vector<PartValueRow> rows;
    std::vector<std::string_view> lines = SplitDroppingEmpty(text, '\n');
    // Starts at 1 to pass over the header; with no lines at all the loop does not run.
    for (size_t i = 1; i < lines.size(); ++i)
    {
        std::vector<std::string_view> pieces = SplitDroppingEmpty(lines[i], ' ');
        if (pieces.size() < 3)
            continue;
        PartValueRow row;
        row.name = std::string(Trimmed(pieces[0]));
        // A first piece made of a lone tab passes the count of three but trims to nothing, hence
        // the name test.
        if (row.name.empty() || !ReadNumber(pieces[1], row.valueA) || !ReadNumber(pieces[2], row.valueB))
            continue;
        rows.push_back(std::move(row));
    }
    return rows;
}
}  // namespace Game
