// Feeds arbitrary bytes to the readers of the login answers: the session
// login's answer (tokens, own profile, configuration), the e-mail syntax rule
// and the reader of the e-mail check's answer. The session answer may only
// end in its result or svc::Exception; the other two never throw.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Client/core/Exception.h"
#include "Client/identity/RegistrationValidator.h"
#include "Client/identity/SessionAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try
    {
        svc::readSessionAnswer(text);
    }
    catch (const svc::Exception&)
    {
    }
    try
    {
        svc::RegistrationValidator validator(nullptr);
        validator.isEmailValid(text);
        const int32_t result = svc::RegistrationValidator::readEmailCheckAnswer(text);
        if (result < 0 || result > 4)
            std::abort();
    }
    catch (...)
    {
        std::abort();
    }
    return 0;
}
