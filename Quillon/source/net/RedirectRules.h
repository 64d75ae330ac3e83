#pragma once
// How net::HttpRequest follows redirects. Credentials never leave the origin
// they were set for: a hop to another scheme, host or port goes without the
// request's own header lines (only those that carry no credentials cross) and
// without its Cookie line; the cookie store keeps its own domain rules.

#include <cstdint>
#include <string>

namespace net {

// 301, 302, 303, 307 and 308 with a Location are followed; other answers end the exchange.
bool isFollowedRedirect(long status);

// The request type (0 GET, 1 POST, 2 PUT, 3 DELETE) of the next hop: a 303
// turns every type into GET, a 301 or 302 turns POST into GET, the rest keep theirs.
int32_t requestTypeAfterRedirect(int32_t requestType, long status);

// True when both URLs have the same scheme, host and port (a missing port is
// the scheme's default). False when either cannot be read.
bool sameOrigin(const std::string& first, const std::string& second);

// True for a header (lower-case name) that describes the request and carries
// no credentials, so it may follow a redirect to another origin.
bool mayCrossOrigins(const std::string& lowerCaseName);

}
