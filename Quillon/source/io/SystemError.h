#pragma once

#include <string>

namespace io {

// The system's text for an error number (thread-safe).
std::string systemErrorText(int error);

}
