#include "Client/identity/FriendsBase.h"

#include "Client/core/Body.h"
#include "Client/core/HttpClientScope.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/IdentityRequest.h"
#include "Client/identity/SocialNetworkUser.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

FriendsBase::FriendsBase(IdentityLevel2* identity) : m_identity(identity) {}

void FriendsBase::connect(const SocialNetworkUser* user, const std::vector<std::string>& friendIds)
{
    {
        HttpClientScope scope;
        if (dynamic_cast<const SocialNetworkConnectUser*>(user) != nullptr)
        {
            IdentityRequest request("external/connect");
            util::JSON body;
            body["provider"] = user->getProviderName();
            util::JSON attributes = util::JSON::Members();
            for (const auto& parameter : user->getParameters())
                attributes[parameter.first] = parameter.second;
            body["externalAttributes"] = attributes;
            request.setBody(JsonBody(body));
            scope.sendRequest(*m_identity, request, IdentityBase::OwnTokenOnly, false);
        }
        else
        {
            IdentityRequest request(user->getProviderName() + "/upgrade");
            request.setBody(FormDataBody(user->getParameters()));
            scope.sendRequest(*m_identity, request, IdentityBase::OwnTokenOnly, false);
        }
    }
    if (friendIds.empty())
        return;
    std::vector<std::pair<std::string, std::string>> fields;
    for (const std::string& id : friendIds)
        fields.emplace_back("networkId", id);
    fields.emplace_back("networkProvider", user->getProviderName());
    IdentityRequest request("friends");
    request.setBody(FormDataBody(fields));
    HttpClientScope().sendRequest(*m_identity, request, IdentityBase::OwnTokenOnly, false);
}

}
