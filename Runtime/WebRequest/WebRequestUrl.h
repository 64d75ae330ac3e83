#pragma once
// What a web request reads from its URLs: the user information before the
// host, the origin (scheme, host and port) that credentials are bound to, and
// which caller headers may follow a redirect to another origin.

#include <string>

// The URL without "user:password@" before its host.
std::string RemoveUserInfoFromUrl(const std::string& url);

// The user name and password before the host, percent escapes decoded. False
// when the URL has no user name.
bool ReadUrlCredentials(const std::string& url, std::string& user, std::string& password);

// "scheme://host:port" in lower case, the port filled in for the scheme's
// default; empty when the URL cannot be parsed.
std::string GetUrlOrigin(const std::string& url);

// The URL's host in lower case, without port or anything else of the URL (its
// path and query may carry a token); empty when the URL cannot be parsed.
std::string GetUrlHost(const std::string& url);

// The URL's scheme in lower case; empty when the URL cannot be parsed.
std::string GetUrlScheme(const std::string& url);

// Headers that describe the content asked for and carry nothing of the
// caller's identity. Any other header of the caller may hold a token, so it
// stays with the origin it was given for.
bool IsHeaderKeptAcrossOrigins(const std::string& name);
