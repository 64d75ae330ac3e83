#pragma once
// The stored text of the node-key file of one account, by name in the
// application-data folder, kept encrypted in local storage. Reading a missing,
// unreadable or undecryptable file gives ""; writing reports failure by
// throwing.

#include <string>

namespace svc {

std::string readNodeKeyFile(const std::string& name);
void writeNodeKeyFile(const std::string& name, const std::string& content);

}
