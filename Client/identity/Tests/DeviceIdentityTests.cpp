#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Client/core/DeviceIdentifier.h"
#include "Client/core/ValueText.h"
#include "Client/identity/AccessResponse.h"
#include "Client/identity/AccountUUID.h"
#include "Client/identity/Tests/IdentityFixture.h"
#include "Quillon/source/pf/DeviceInfo.h"
#include "Quillon/source/pf/InstallationID.h"

using identitytest::IdentityFixture;
using testsupport::FakeAnswer;
using testsupport::FakeIdentityService;
using testsupport::FormFields;

namespace {

std::vector<std::string> namesOf(const FormFields& fields)
{
    std::vector<std::string> names;
    for (const auto& field : fields)
        names.push_back(field.first);
    return names;
}

}

class IdentityDeviceLogin : public IdentityFixture
{
};

TEST_F(IdentityDeviceLogin, TheFormDescribesTheDeviceAndIsSignedAnewEachTime)
{
    lang::Ptr<svc::TamberDeviceIdentity> identity = makeDevice();
    EXPECT_FALSE(identity->isLoggedIn());
    EXPECT_EQ(identity->obtainAccessToken(svc::IdentityBase::OwnTokenOnly), "device-access-1");
    identity->renewTokens();
    EXPECT_EQ(identity->getAccessToken(), "device-access-2");

    const std::vector<FormFields> forms = fake.identity().deviceLoginForms();
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(namesOf(forms[0]),
              (std::vector<std::string>{"clientId", "clientSignature", "clientSalt", "clientVersion", "persistentGuid",
                                        "installationId", "deviceType", "os", "osVersion", "sdkVersion",
                                        "quillonVersion", "distributionChannel", "utcOffset"}));
    pf::DeviceInfo device;
    const FormFields& first = forms[0];
    EXPECT_EQ(testsupport::formValue(first, "clientId"), FakeIdentityService::ClientId);
    EXPECT_EQ(testsupport::formValue(first, "clientVersion"), "1.2.3");
    EXPECT_EQ(testsupport::formValue(first, "persistentGuid"), svc::getDeviceId());
    EXPECT_EQ(testsupport::formValue(first, "installationId"), svc::getAccountUUID());
    EXPECT_EQ(testsupport::formValue(first, "deviceType"), device.getModel());
    EXPECT_EQ(testsupport::formValue(first, "os"), "iOS");
    EXPECT_EQ(testsupport::formValue(first, "osVersion"), device.getOSVersion());
    EXPECT_EQ(testsupport::formValue(first, "sdkVersion"), "2040100");
    EXPECT_EQ(testsupport::formValue(first, "quillonVersion"), "66598");
    EXPECT_EQ(testsupport::formValue(first, "distributionChannel"), "Apple");
    EXPECT_EQ(testsupport::formValue(first, "utcOffset"), svc::getUtcOffset());
    EXPECT_EQ(fake.requestsTo(FakeIdentityService::AccessPath)[0].header("X-Access-Token"), "");

    // Only the salt and the signature change between logins; the secret never travels.
    for (size_t i = 0; i < first.size(); ++i)
    {
        const bool salted = first[i].first == "clientSalt" || first[i].first == "clientSignature";
        EXPECT_EQ(first[i].second != forms[1][i].second, salted) << first[i].first;
    }
    for (const auto& request : fake.requestsTo(FakeIdentityService::AccessPath))
        EXPECT_EQ(request.body.find(FakeIdentityService::ClientSecret), std::string::npos);
}

TEST_F(IdentityDeviceLogin, OptionalFieldsGoOutOnlyWhenSet)
{
    lang::Ptr<svc::TamberDeviceIdentity> identity = makeDevice("Store", "fi_FI", "hd", "b42");
    const svc::FormParams fields = identity->getAccessParameters();
    EXPECT_EQ(fields.size(), 16u);
    EXPECT_EQ(identity->getDistributionChannel(), "Store");
    identity->renewTokens();
    const FormFields sent = fake.identity().deviceLoginForms().at(0);
    EXPECT_EQ(namesOf(sent).back(), "buildId");
    EXPECT_EQ(testsupport::formValue(sent, "locale"), "fi_FI");
    EXPECT_EQ(testsupport::formValue(sent, "definition"), "hd");
    EXPECT_EQ(fake.requestCount(FakeIdentityService::AccessPath), 1u);
}

TEST_F(IdentityDeviceLogin, TokensOfTheAnswer)
{
    lang::Ptr<svc::TamberDeviceIdentity> identity = makeDevice();
    identity->renewTokens();
    EXPECT_EQ(identity->getRefreshToken(), "device-refresh-1");
    EXPECT_EQ(identity->getSegment(), "3, 7");

    // No expiry: the token is never renewed, however much time passes.
    fake.identity().setExpiresIn(0);
    fake.identity().setSegment("");
    lang::Ptr<svc::TamberDeviceIdentity> lasting = makeDevice();
    lasting->renewTokens();
    EXPECT_EQ(lasting->getSegment(), "");
    advanceClocks(400LL * 24 * 3600 * 1000);
    EXPECT_EQ(lasting->obtainAccessToken(svc::IdentityBase::OwnTokenOnly), "device-access-2");
    EXPECT_EQ(fake.requestCount(FakeIdentityService::AccessPath), 2u);
}

TEST_F(IdentityDeviceLogin, RefusedAndUnusableAnswers)
{
    lang::Ptr<svc::TamberDeviceIdentity> identity = makeDevice();
    const struct
    {
        FakeAnswer answer;
        const char* message;
        int32_t code;
    } cases[] = {
        {FakeAnswer::withStatus(403, "{}"), "Login level 1 failure: 403", 403},
        {FakeAnswer::withStatus(200, "{\"accessToken\":\"a\",\"refreshToken\":\"\",\"expiresIn\":5}"),
         "Server responded with empty access token", -1},
        {FakeAnswer::withStatus(200, "{\"accessToken\":\"a\",\"refreshToken\":\"r\"}"),
         "JSON parse error when parsing access response", -1},
    };
    for (const auto& c : cases)
    {
        fake.queueAnswer("POST", FakeIdentityService::AccessPath, c.answer);
        const svc::Exception failure = failureOf([&]() { identity->renewTokens(); });
        EXPECT_STREQ(failure.what(), c.message);
        EXPECT_EQ(failure.getErrorCode(), c.code);
        EXPECT_FALSE(identity->isLoggedIn());
    }
}

TEST_F(IdentityDeviceLogin, AccessResponsesThatCannotBeRead)
{
    const char* const unreadable[] = {
        "",
        "[]",
        "{\"accessToken\":1,\"refreshToken\":\"r\",\"expiresIn\":1}",
        "{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":\"1\"}",
        "{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":1",
        "{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]}",
    };
    for (const char* body : unreadable)
    {
        const svc::Exception failure = failureOf([body]() { svc::parseAccessResponse(body); });
        EXPECT_STREQ(failure.what(), "JSON parse error when parsing access response") << body;
    }
    const svc::Tokens huge =
        svc::parseAccessResponse("{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":1e300,\"segment\":5}");
    EXPECT_EQ(huge.getSegments(), "");
    const svc::Tokens negative =
        svc::parseAccessResponse("{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":-5}");
    EXPECT_EQ(negative.getExpiresAt(), 0);
    const svc::Tokens hour =
        svc::parseAccessResponse("{\"accessToken\":\"a\",\"refreshToken\":\"r\",\"expiresIn\":3600}");
    EXPECT_EQ(hour.getExpiresAt(), wallNow() / 1000 + 3600);
}

TEST_F(IdentityDeviceLogin, TheAccountUuidIsTheInstallationsUntilItIsReset)
{
    const std::string first = svc::getAccountUUID();
    EXPECT_EQ(svc::getAccountUUID(), first);
    EXPECT_EQ(first, pf::getInstallationID());
    svc::resetAccountUUID();
    const std::string reset = svc::getAccountUUID();
    EXPECT_NE(reset, first);
    EXPECT_EQ(svc::getAccountUUID(), reset);
    EXPECT_EQ(pf::getInstallationID(), first);
}
