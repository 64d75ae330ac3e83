#pragma once

#include <string>

#include "Client/core/Tokens.h"

namespace svc {

// Reads a login answer: "accessToken" and "refreshToken" (strings, both
// required and not empty), "segment" (a string, optional) and "expiresIn"
// (seconds; 0 or less: no expiry). svc::Exception "JSON parse error when
// parsing access response" for an answer that cannot be read, "Server
// responded with empty access token" for an empty token.
Tokens parseAccessResponse(const std::string& body);

}
