#pragma once
// The account identity: holds the device identity as its level 1, keeps the
// account's tokens with the refresh token stored in the cloud registry under
// refreshTokenKey(), and the own profile in memory and as cached text
// ("CloudUserProfile_" + profile name), with its avatar images as local files.
// Abstract: the identity implementation names the refresh token's key and
// says what a missing login means.
//
// Identities are held through lang::Ptr: services and workers keep a reference.

#include <string>

#include "Client/core/IdentityBase.h"
#include "Client/core/Tokens.h"
#include "Client/identity/UserProfile.h"
#include "Quillon/source/lang/Ptr.h"

namespace svc {

class IdentityLevel1;

class IdentityLevel2 : public IdentityBase
{
public:
    // The cached profile is available at once; a cached text that cannot be
    // read is logged and left out.
    explicit IdentityLevel2(IdentityBase* level1);
    ~IdentityLevel2() override;

    // With the stored refresh token: logs the device in when needed, refreshes
    // the account's tokens through it and fetches the own profile. No stored
    // token, or one the server refuses (403, which also empties it): onLoginRequired.
    void renewTokens() override;
    // Forgets account and device tokens, the stored refresh token and the cached profile.
    void logout() override;
    // With DeviceTokenFallback, an account that needs a login answers with the device's token.
    std::string obtainAccessToken(AccessTokenRetrievalMode mode) override;
    std::string getServerUrl() override;
    std::string getDistributionChannel() override;
    std::string getClientId() override;
    // Also stores the refresh token, in the same call.
    void updateTokens(const Tokens& tokens) override;

    virtual UserProfile& getUser();
    // Sends the profile's model to "profile/own" and takes the answer as the own profile.
    virtual void updateUserProfile(const UserProfile& profile);
    virtual void reloadUserProfile();
    virtual void setProfileName(const std::string& name);
    virtual const std::string& getProfileName();
    virtual std::string refreshTokenKey() = 0;
    virtual std::string loadCachedProfile();
    // Null when level 1 is not a device identity.
    virtual IdentityLevel1* getLevel1();
    virtual void onLoginRequired() = 0;
    // svc::Exception "Failed to fetch user profile" (code: the status) for an
    // answer other than 200, leaving cache and profile alone.
    virtual void fetchOwnProfile(const std::string& accessToken);
    // Makes the own profile's avatar images local files; see AvatarAssetDownloader.
    virtual void fetchAvatarAssets();
    virtual void clearCachedProfile();
    // New account tokens for the refresh token, authorised by the device.
    virtual Tokens refresh(const std::string& refreshToken);

private:
    std::string cachedProfileKey();

    lang::Ptr<IdentityBase> m_level1;
    std::string m_profileName;
    UserProfile m_user;
};

}
