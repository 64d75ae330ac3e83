#pragma once
// The account UUID: the installation identifier the device login sends, kept
// in the registry at "id"/"accountUUID". Registry failures pass through.

#include <string>

namespace svc {

// Stores the framework's installation identifier there first when the entry
// holds no text.
std::string getAccountUUID();
// A new UUID from now on, so that the next guest login makes a new account.
void resetAccountUUID();

}
