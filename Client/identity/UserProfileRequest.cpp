#include "Client/identity/UserProfileRequest.h"

#include "Client/core/Body.h"
#include "Client/core/Exception.h"
#include "Client/core/FormParams.h"
#include "Client/core/HttpClientScope.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/IdentityRequest.h"
#include "Client/identity/JsonUserProfileParser.h"

namespace svc {

UserProfileRequest::UserProfileRequest(IdentityLevel2* identity) : m_identity(identity) {}

UserProfileRequest::~UserProfileRequest() = default;

std::vector<User> UserProfileRequest::search(const std::vector<std::string>& publicAccountIds)
{
    IdentityRequest request("profile/search");
    FormParams fields;
    for (const std::string& id : publicAccountIds)
        fields.emplace_back("publicAccountId", id);
    request.setBody(FormDataBody(fields));
    const net::HttpResponse response =
        HttpClientScope().sendRequest(*m_identity, request, IdentityBase::OwnTokenOnly, false);
    if (response.statusCode != 200)
        throw Exception(response.body, response.statusCode);
    return JsonUserProfileParser().parseUsers(response.body);
}

}
