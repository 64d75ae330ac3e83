#pragma once

#include <string>

#include "Client/core/FormParams.h"

namespace svc {

class IdentityBase;
class Tokens;

// POSTs the form to the identity service's path, authorised by the identity,
// and reads the access response into new tokens the caller owns.
// svc::Exception for a failed request or an unreadable answer.
Tokens* requestTokens(IdentityBase& identity, const std::string& path, const FormParams& fields);

}
