#pragma once
// Turns the raw header lines of a transfer into the response's header lines.
// Every status line starts a new response (redirects, interim 1xx answers), so
// the lines always belong to the latest response and never hold a status line.

#include <cstddef>
#include <string>
#include <vector>

namespace net {

class ResponseHeaderReader
{
public:
    // More is refused: a server could otherwise grow the list without bound.
    static constexpr size_t MaxHeaderBytes = 1024 * 1024;

    enum Kind
    {
        StatusLine,     // a new response begins; the lines were emptied
        HeaderLine,     // a field was added, or continued a folded one
        EndOfHeaders,   // the empty line
        Ignored,        // no colon, a name with control characters, or a continuation with nothing before it
        TooLarge,       // the response's header lines would pass MaxHeaderBytes
    };

    // One line as it arrived, with or without its line break.
    Kind take(const char* data, size_t length);

    // "Name: value", value without surrounding blanks.
    const std::vector<std::string>& getLines() const { return m_lines; }
    std::vector<std::string> takeLines();

private:
    std::vector<std::string> m_lines;
    size_t m_bytes = 0;
};

}
