#pragma once
// One blocking HTTP exchange of this layer: http and https only, no
// redirects followed (a redirect answer is returned as it is), 30 seconds at
// most and an answer of at most 4 MiB. Any thread.

#include <string>
#include <vector>

namespace socialaccounts
{
struct HttpAnswer
{
    int status = 0;
    std::string body;
};

// False, with the reason, when no answer came.
bool ExchangeHttp(const std::string& method, const std::string& url, const std::vector<std::string>& headerLines,
                  const std::string& body, HttpAnswer& answer, std::string& error);
}  // namespace socialaccounts
