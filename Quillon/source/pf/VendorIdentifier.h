#pragma once
// The system's answer to the vendor identifier query. This system has no
// vendor identifier of its own: every query answers a new random UUID, which
// the device identifiers keep (keychain and registry) as the installation's
// vendor identifier. Tests may answer the query themselves.

#include <string>

namespace pf {

// UUID text, or "" when the system has none.
std::string queryIdentifierForVendor();

using VendorIdentifierQuery = std::string (*)();
// Null restores the system's answer.
void setVendorIdentifierQuery(VendorIdentifierQuery query);

}
