#pragma once
// The part value table's text: a header line, then one line per part kind of its name and two
// numbers separated by spaces. Empty lines are not counted (so the first non-empty line is the
// header), several spaces count as one, white space around the name and the numbers (a carriage
// return, a tab) is dropped, and further pieces are ignored. Lines with fewer than three pieces,
// an empty name or a number that does not read as a decimal number are skipped.
#include <string>
#include <string_view>
#include <vector>

namespace Game
{
struct PartValueRow
{
    std::string name;
    float valueA = 0;
    float valueB = 0;
};

std::vector<PartValueRow> ParsePartValueTable(std::string_view text);
}  // namespace Game
