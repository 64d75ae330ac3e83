/*
 * Formats an error as text: "X error 2005", or "X error 2005: refused" with a message.
 */
#include "Client/social/SocialServiceResponse.h"

namespace svc {

std::string SocialError::description() const
{
    std::string text = domain + " error " + std::to_string(code);
    if (!message.empty())
        text += ": " + message;
    return text;
}

}
