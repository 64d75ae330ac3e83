#pragma once
// The framework's exception family. Each exception keeps the lang::Format it was
// built from and its rendering, which `what` returns. A faulty format makes the
// constructor throw lang::FormatException instead.

#include <exception>
#include <string>

#include "Quillon/source/lang/Format.h"

namespace lang {

class Throwable : public std::exception
{
public:
    explicit Throwable(const Format& format);
    ~Throwable() override = default;

    const char* what() const noexcept override { return m_message.c_str(); }
    const Format& getMessage() const { return m_format; }

private:
    Format m_format;
    std::string m_message;
};

class Exception : public Throwable
{
public:
    using Throwable::Throwable;
};

class FormatException : public Exception
{
public:
    using Exception::Exception;
};

// Never thrown by the framework: a thread body that throws it ends quietly.
class ThreadInterruptedException : public Exception
{
public:
    using Exception::Exception;
};

}
