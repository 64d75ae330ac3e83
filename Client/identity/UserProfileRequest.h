#pragma once
// The public profiles of other accounts by their public account ids
// ("profile/search"), authorised by the account identity. Blocks.

#include <string>
#include <vector>

#include "Client/identity/User.h"

namespace svc {

class IdentityLevel2;

class UserProfileRequest
{
public:
    explicit UserProfileRequest(IdentityLevel2* identity);
    virtual ~UserProfileRequest();

    // In the order the service answers; svc::Exception (body, status) for any
    // status but 200.
    std::vector<User> search(const std::vector<std::string>& publicAccountIds);

private:
    IdentityLevel2* m_identity;
};

}
