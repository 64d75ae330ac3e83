#pragma once
// What the web view reads from URLs, through libcurl's URL parser: a reference resolved against
// the page it comes from, the scheme, and the URL without the user name and password before the
// host (a web view never sends them).

#include <string>

namespace webpage
{
// The reference made absolute against base (which may be empty for an absolute reference); false
// when either cannot be parsed. Any scheme is taken; an absolute URL without a host ("mailto:")
// as it is written.
bool ResolveURL(const std::string& base, const std::string& reference, std::string& resolved);
// The scheme written at the URL's start, in lower case; empty without a well-formed one.
std::string URLScheme(const std::string& url);
// The URL without user name and password; the URL itself when it cannot be parsed.
std::string RemoveURLCredentials(const std::string& url);
// Application/x-www-form-urlencoded escaping of one name or value.
std::string FormEncode(const std::string& text);
}  // namespace webpage
