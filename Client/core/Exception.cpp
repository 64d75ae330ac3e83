#include "Client/core/Exception.h"

namespace svc {

Exception::Exception(const std::string& message, int32_t code) : std::runtime_error(message), m_code(code) {}

Exception::~Exception() = default;

TamberLoginRequiredException::TamberLoginRequiredException(const std::string& message) : Exception(message) {}

TamberLoginRequiredException::~TamberLoginRequiredException() = default;

}
