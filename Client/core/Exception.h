#pragma once
// The cloud client's one error type: a message and a code (an HTTP status, a
// service's own error code, or -1 when the thrower gives none).

#include <cstdint>
#include <stdexcept>
#include <string>

namespace svc {

class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string& message, int32_t code = -1);
    ~Exception() override;

    int32_t getErrorCode() const { return m_code; }

private:
    int32_t m_code;
};

// An account identity that has no usable refresh token and cannot log in by itself.
class TamberLoginRequiredException : public Exception
{
public:
    explicit TamberLoginRequiredException(const std::string& message);
    ~TamberLoginRequiredException() override;
};

}
