#pragma once
// A random key made once per installation and kept in a file of its own in the application-data
// folder, readable by the user alone. Two processes starting at once make one key: the file is made
// under a lock file ("<file name>.lock") and never replaced, and the loser reads the winner's.
// Threads of one process take their own mutex around the call first.

#include <cstddef>
#include <string>
#include <vector>

namespace svc {

// The key of the file, made when missing. `what` names the key in error texts ("analytics key").
// Throws svc::Exception (io::IOException for a lock file that cannot be used).
std::vector<unsigned char> obtainKeyFile(const char* fileName, size_t size, const std::string& what);

// Overwrites the bytes before they are freed.
void wipeKeyBytes(std::vector<unsigned char>& bytes);

}
