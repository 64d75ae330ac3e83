// Feeds arbitrary server bytes to the conversions that build an HTTP response:
// every line goes to the header reader as a raw header line, and to the cookie
// conversion as a line of the cookie store, against an http and an https URL
// and against the first line read as a URL. The reader's lines are always
// "name: value" and never a status line; a converted cookie line always has
// seven fields with "TRUE" second.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Quillon/source/net/CookieLine.h"
#include "Quillon/source/net/ResponseHeaderReader.h"

namespace
{

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkCookie(const std::string& storeLine, const net::CookieTarget& target)
{
    std::string line;
    if (!net::cookieLineForTarget(storeLine, target, 1700000000, line))
        return;
    size_t tabs = 0;
    for (char c : line)
        tabs += c == '\t';
    require(tabs == 6);
    const size_t first = line.find('\t');
    require(line.compare(first + 1, 5, "TRUE\t") == 0);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static net::CookieTarget plain;
    static net::CookieTarget secure;
    static const bool targetsMade = net::cookieTargetFromUrl("http://api.example.com/shop/cart", plain) &&
                                    net::cookieTargetFromUrl("https://example.com/", secure);
    require(targetsMade);

    const std::string input(reinterpret_cast<const char*>(data), size);
    net::ResponseHeaderReader reader;
    net::CookieTarget fromInput;
    bool haveTarget = false;
    size_t start = 0;
    while (start < input.size())
    {
        size_t end = input.find('\n', start);
        end = end == std::string::npos ? input.size() : end + 1;
        const std::string raw = input.substr(start, end - start);
        if (start == 0)
            haveTarget = net::cookieTargetFromUrl(raw, fromInput);

        reader.take(raw.data(), raw.size());
        for (const std::string& line : reader.getLines())
        {
            require(line.find(": ") != std::string::npos);
            require(line.compare(0, 5, "HTTP/") != 0);
        }

        const std::string storeLine = raw.back() == '\n' ? raw.substr(0, raw.size() - 1) : raw;
        checkCookie(storeLine, plain);
        checkCookie(storeLine, secure);
        if (haveTarget)
            checkCookie(storeLine, fromInput);
        start = end;
    }
    return 0;
}
