#pragma once
// What the page view and its callers read of a URL text, without parsing it
// fully: its scheme (lower case; empty for none), its origin (scheme, host and
// port as one text: "http://127.0.0.1:8080", "file://") and an address
// resolved against the URL of the page it appears in.

#include <string>
#include <utility>
#include <vector>

namespace webpage
{
std::string SchemeOf(const std::string& url);
// Empty for a URL without "scheme://".
std::string OriginOf(const std::string& url);
// An absolute address stays; one that starts with "/" takes the base's origin;
// any other is resolved next to the base's last "/".
std::string ResolveURL(const std::string& base, const std::string& address);
// Where a GET form of the document goes: its action resolved, without a fragment, and the
// fields, form-encoded, as its query.
std::string FormURL(const std::string& documentURL, const std::string& action,
                    const std::vector<std::pair<std::string, std::string>>& fields);
}  // namespace webpage
