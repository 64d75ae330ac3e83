#include "Client/identity/IdentityRequest.h"

#include "Quillon/source/lang/StringUtil.h"

namespace svc {

IdentityRequest::IdentityRequest(const std::string& path) : ServiceRequest("identity", "2.0", path)
{
    const std::string lower = lang::toLower(path);
    if (lower == "gwid/login" || lower == "guest/upgrade" || lower == "profile/own" || lower == "refresh")
        setVersion("3.0");
}

}
