#pragma once
// A compile error: where it is and what is wrong.

#include <string>

namespace msl
{
struct Diagnostic
{
    int line = 0;
    int column = 0;
    std::string message;

    // "program_source:LINE:COLUMN: error: MESSAGE"
    std::string Format() const;
};
}  // namespace msl
