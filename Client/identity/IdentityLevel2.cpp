#include "Client/identity/IdentityLevel2.h"

#include <exception>

#include "Client/core/Body.h"
#include "Client/core/CloudRegistry.h"
#include "Client/core/Exception.h"
#include "Client/core/HttpClient.h"
#include "Client/core/HttpClientScope.h"
#include "Client/identity/AccessResponse.h"
#include "Client/identity/AvatarAssetDownloader.h"
#include "Client/identity/IdentityLevel1.h"
#include "Client/identity/IdentityRequest.h"
#include "Client/identity/JsonUserProfileParser.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Mutex.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

namespace {

const int32_t Forbidden = 403;

}

IdentityLevel2::IdentityLevel2(IdentityBase* level1) : m_level1(level1), m_profileName("default")
{
    const std::string cached = loadCachedProfile();
    if (cached.empty())
        return;
    try
    {
        m_user = JsonUserProfileParser().parseUserProfile(cached);
    }
    catch (const std::exception& e)
    {
        // A damaged cache must not keep the identity from being made: the next
        // profile fetch replaces it.
        lang::log::write("Identity/IdentityLevel2", lang::log::Warning, "Cached user profile could not be read: %s", e.what());
    }
}

IdentityLevel2::~IdentityLevel2() = default;

std::string IdentityLevel2::cachedProfileKey()
{
    return "CloudUserProfile_" + getProfileName();
}

std::string IdentityLevel2::getServerUrl()
{
    return m_level1->getServerUrl();
}

std::string IdentityLevel2::getDistributionChannel()
{
    return m_level1->getDistributionChannel();
}

std::string IdentityLevel2::getClientId()
{
    return m_level1->getClientId();
}

UserProfile& IdentityLevel2::getUser()
{
    return m_user;
}

void IdentityLevel2::setProfileName(const std::string& name)
{
    m_profileName = name;
}

const std::string& IdentityLevel2::getProfileName()
{
    return m_profileName;
}

std::string IdentityLevel2::loadCachedProfile()
{
    return CloudRegistry().getValue(cachedProfileKey());
}

IdentityLevel1* IdentityLevel2::getLevel1()
{
    return dynamic_cast<IdentityLevel1*>(m_level1.get());
}

void IdentityLevel2::clearCachedProfile()
{
    m_user = UserProfile();
    CloudRegistry().setValue(cachedProfileKey(), "");
}

void IdentityLevel2::updateTokens(const Tokens& tokens)
{
    lang::Mutex::Lock lock(getTokenMutex());
    IdentityBase::updateTokens(tokens);
    CloudRegistry().setValue(refreshTokenKey(), getRefreshToken());
}

std::string IdentityLevel2::obtainAccessToken(AccessTokenRetrievalMode mode)
{
    try
    {
        return IdentityBase::obtainAccessToken(mode);
    }
    catch (const TamberLoginRequiredException&)
    {
        if (mode != DeviceTokenFallback || m_level1 == nullptr)
            throw;
    }
    return m_level1->obtainAccessToken(OwnTokenOnly);
}

void IdentityLevel2::logout()
{
    IdentityBase::logout();
    if (m_level1 != nullptr)
        m_level1->logout();
    CloudRegistry().setValue(refreshTokenKey(), "");
    clearCachedProfile();
}

void IdentityLevel2::fetchOwnProfile(const std::string& accessToken)
{
    IdentityRequest request("profile/own");
    request.addHeader("X-Access-Token: " + accessToken);
    const net::HttpResponse response = HttpClient::instance().get(request.createRequest(*this),
                                                                   HttpClient::ProgressFunction(),
                                                                   HttpClient::DataFunction());
    if (response.statusCode != 200)
        throw Exception("Failed to fetch user profile", response.statusCode);
    CloudRegistry().setValue(cachedProfileKey(), response.body);
    m_user = JsonUserProfileParser().parseUserProfile(response.body);
    fetchAvatarAssets();
}

void IdentityLevel2::reloadUserProfile()
{
    fetchOwnProfile(obtainAccessToken(OwnTokenOnly));
}

void IdentityLevel2::updateUserProfile(const UserProfile& profile)
{
    const util::JSON model = JsonUserProfileParser().toProfileModel(profile);
    IdentityRequest request("profile/own");
    request.setBody(FormDataBody({{"model", model.toString(false)}}));
    const net::HttpResponse response = HttpClientScope().sendRequest(*this, request, OwnTokenOnly, false);
    fetchAvatarAssets();
    m_user = JsonUserProfileParser().parseUserProfile(response.body);
}

Tokens IdentityLevel2::refresh(const std::string& refreshToken)
{
    if (!m_level1->isLoggedIn())
        m_level1->renewTokens();
    IdentityRequest request("refresh");
    request.setBody(FormDataBody({{"level1RefreshToken", m_level1->obtainRefreshToken()}, {"refreshToken", refreshToken}}));
    const net::HttpResponse response = HttpClientScope().sendRequest(*m_level1, request, OwnTokenOnly, false);
    return parseAccessResponse(response.body);
}

void IdentityLevel2::renewTokens()
{
    lang::Mutex::Lock lock(getTokenMutex());
    IdentityBase::updateTokens(Tokens(CloudRegistry().getValue(refreshTokenKey()), ""));
    m_level1->obtainAccessToken(OwnTokenOnly);
    if (getRefreshToken().empty())
    {
        onLoginRequired();
        return;
    }
    try
    {
        const Tokens tokens = refresh(getRefreshToken());
        // Stored before the profile is fetched: the server has already replaced
        // the old refresh token, and a failed profile download must not lose the new one.
        updateTokens(tokens);
        if (!tokens.getAccessToken().empty())
            fetchOwnProfile(tokens.getAccessToken());
    }
    catch (const Exception& e)
    {
        if (e.getErrorCode() != Forbidden)
            throw;
        CloudRegistry().setValue(refreshTokenKey(), "");
        onLoginRequired();
    }
}

void IdentityLevel2::fetchAvatarAssets()
{
    AvatarAssetDownloader::fetch(m_user);
}

}
