// The identity at the script level, end to end: Svc.ServiceIdentity over the manager's identity
// service, its operations through Svc.Identity and their results through the bridge, against the
// loopback fake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bindings/generated/native/ServiceIdentity.h"
#include "Bindings/generated/script/StringList.h"
#include "Bindings/generated/script/User.h"
#include "Bindings/generated/script/Users.h"
#include "Bindings/script/BridgeSupport.h"
#include "Bindings/script/Tests/AccountGameFixture.h"
#include "Bindings/script/Tests/ContainerTestSupport.h"
#include "Client/identity/AccountUUID.h"
#include "Client/identity/IdentityImpl.h"
#include "Client/identity/Tests/LoginViewsRecorder.h"
#include "Client/identity/VantorLoginUI.h"
#include "Client/identity/User.h"
#include "TestSupport/CloudFake/FakeLoginService.h"

namespace {

using managed::New;
using managed::Ref;
using managed::String;
using IdLoggedIn = Svc::ServiceIdentity::LoggedInHandler;
using IdLoginFailed = Svc::ServiceIdentity::LoginFailedHandler;
using IdTokenReceived = Svc::ServiceIdentity::AccessTokenReceivedHandler;
using IdTokenFailed = Svc::ServiceIdentity::AccessTokenFailedHandler;
using IdProfilesReceived = Svc::ServiceIdentity::UserProfilesReceivedHandler;
using IdProfilesFailed = Svc::ServiceIdentity::UserProfilesFailedHandler;
using IdNicknameValidated = Svc::ServiceIdentity::NicknameValidatedHandler;
using IdNicknameFailed = Svc::ServiceIdentity::NicknameValidationFailedHandler;

class IdentityBridge : public accounttest::AccountGame {
protected:
    Ref<IdLoggedIn> RecordLogin(const std::string& name) {
        return IdLoggedIn::FromCallable(this, [this, name] { outcomes.add(name); });
    }
    Ref<IdLoginFailed> RecordLoginFailure() {
        return IdLoginFailed::FromCallable(this, [this](int32_t code, Ref<String> message) {
            outcomes.add("failed " + std::to_string(code) + " " + accounttest::Utf8(message));
        });
    }
    void FetchToken(bool withFailure) {
        identity->fetchAccessToken(
            IdTokenReceived::FromCallable(this, [this](Ref<String> token) { outcomes.add("token " + accounttest::Utf8(token)); }),
            withFailure ? IdTokenFailed::FromCallable(this,
                                                    [this](Svc::Identity_ErrorCode code, Ref<String>) {
                                                        outcomes.add("token failed " + std::to_string(static_cast<int>(code)));
                                                    })
                        : Ref<IdTokenFailed>());
    }
};

TEST_F(IdentityBridge, AGuestLoginThroughTwoBridgesIsDeliveredOnceOnTheMainThreadAndFreesItsHandles) {
    Start();
    Ref<Svc::ServiceIdentity> second = NewIdentityBridge();
    const int32_t handlesAfterStart = managed::GCHandles::GetCount();
    EXPECT_FALSE(identity->isLoggedIn());
    second->login(0, RecordLogin("logged in"), RecordLoginFailure());
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    MoreFrames();
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"logged in"});
    EXPECT_TRUE(outcomes.allOn(mainThread));
    EXPECT_TRUE(Frames([&] { return managed::GCHandles::GetCount() == handlesAfterStart; }));

    // Both bridges see the one identity.
    EXPECT_TRUE(identity->isLoggedIn());
    EXPECT_EQ(identity->getAccountType(), 0);
    const std::string guest = fake.logins().guestAccountOf(svc::getAccountUUID());
    EXPECT_EQ(accounttest::Utf8(identity->getUserProfile()->getAccountId()), guest);
    EXPECT_EQ(accounttest::Utf8(identity->getAccessToken()), fake.identity().accessTokenOf(guest));
    EXPECT_EQ(accounttest::Utf8(second->getServerUrl()), fake.serverUrl());
    EXPECT_EQ(accounttest::Utf8(second->getDistributionChannel()), "Apple");
    EXPECT_EQ(accounttest::Utf8(identity->getConfigurationValue(accounttest::Text("no such key"))), "");
    EXPECT_TRUE(containertest::IsExactly<managed::ArgumentNullException>(containertest::Thrown([&] { identity->getConfigurationValue(Ref<String>()); })));
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());

    // Disposing a bridge deletes nothing: the other goes on.
    second->Dispose();
    second->Dispose();
    EXPECT_TRUE(identity->isLoggedIn());
}

TEST_F(IdentityBridge, AFailedLoginDeliversItsCodeAndANonAsciiMessageIntact) {
    const std::string refusal = "Zugriff verweigert \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x94\x92";
    fake.queueAnswer("POST", testsupport::FakeLoginService::SessionPath, testsupport::FakeAnswer::withStatus(401, refusal));
    Start();
    identity->login(0, RecordLogin("logged in"), RecordLoginFailure());
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    MoreFrames();
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"failed 401 Login failed: " + refusal});
    EXPECT_TRUE(outcomes.allOn(mainThread));
    EXPECT_FALSE(identity->isLoggedIn());
}

TEST_F(IdentityBridge, TheAccessTokenArrivesAndItsFailuresCarryTheIdentitysCodes) {
    Start();
    const std::string guest = LogIn();
    FetchToken(true);
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"token " + fake.identity().accessTokenOf(guest)});

    identity->logout();
    for (const auto& c : {std::make_pair(401, 2), std::make_pair(403, 2), std::make_pair(412, 3), std::make_pair(503, 5)}) {
        outcomes.calls.clear();
        fake.queueAnswer("POST", testsupport::FakeLoginService::SessionPath, testsupport::FakeAnswer::withStatus(c.first, "no"));
        FetchToken(true);
        ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
        EXPECT_EQ(outcomes.calls, std::vector<std::string>{"token failed " + std::to_string(c.second)}) << c.first;
    }

    // With only a success delegate a failure reaches nobody, and its handle goes with the request.
    outcomes.calls.clear();
    const int32_t handles = managed::GCHandles::GetCount();
    const size_t sessionRequests = fake.requestCount(testsupport::FakeLoginService::SessionPath);
    fake.queueAnswer("POST", testsupport::FakeLoginService::SessionPath, testsupport::FakeAnswer::withStatus(403, "no"));
    identity->fetchAccessToken(IdTokenReceived::FromCallable(this, [this](Ref<String>) { outcomes.add("token"); }));
    ASSERT_TRUE(fake.waitForRequests(testsupport::FakeLoginService::SessionPath, sessionRequests + 1, 20000));
    EXPECT_TRUE(Frames([&] { return managed::GCHandles::GetCount() == handles; }));
    MoreFrames();
    EXPECT_TRUE(outcomes.calls.empty());
}

TEST_F(IdentityBridge, ProfilesOfOtherUsersArriveAsAListLentForTheCallOnly) {
    Start();
    LogIn();
    const std::string other = fake.logins().addEmailAccount("o@b.c", "password1");
    Ref<Svc::Users> keptList;
    Ref<Svc::User> keptUser;
    auto received = IdProfilesReceived::FromCallable(this, [&](Ref<Svc::Users> users) {
        outcomes.add("users " + std::to_string(users->get_Count()));
        if (users->get_Count() > 0) {
            keptUser = users->get_Item(0);
            outcomes.add(accounttest::Utf8(keptUser->getAccountId()));
        }
        keptList = users;
    });
    auto failed = IdProfilesFailed::FromCallable(this, [&](int32_t code, Ref<String>) { outcomes.add("failed " + std::to_string(code)); });

    Ref<Svc::StringList> ids = New<Svc::StringList>();
    ids->Add(accounttest::Text("public-" + other));
    identity->getUserProfiles(ids, received, failed);
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"users 1", "public-" + other}));
    // What the delegate kept is no longer reachable: the list is disposed, its element stale.
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(containertest::Thrown([&] { keptList->get_Count(); })));
    EXPECT_TRUE(containertest::IsExactly<managed::InvalidOperationException>(containertest::Thrown([&] { keptUser->getAccountId(); })));

    // An empty list still asks the client, which answers an empty list.
    outcomes.calls.clear();
    const size_t searches = fake.requestCount("/identity/2.0/profile/search");
    ids->Clear();
    identity->getUserProfiles(ids, received, failed);
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"users 0"});
    EXPECT_EQ(fake.requestCount("/identity/2.0/profile/search"), searches + 1);

    // A null or disposed list never reaches the client. The answered call lets go of its delegates'
    // handles on the client's thread, just after its answer: let that settle before counting.
    outcomes.calls.clear();
    Frames([] { return managed::GCHandles::GetCount() == 0; }, 2);
    const int32_t handles = managed::GCHandles::GetCount();
    const Ref<managed::Exception> nullList = containertest::Thrown([&] { identity->getUserProfiles(Ref<Svc::StringList>(), received, failed); });
    EXPECT_TRUE(containertest::IsExactly<managed::ArgumentNullException>(nullList));
    EXPECT_EQ(containertest::MessageOf(nullList), "std::vector< std::string > const & type is null");
    ids->Dispose();
    EXPECT_TRUE(containertest::IsExactly<managed::ArgumentNullException>(containertest::Thrown([&] { identity->getUserProfiles(ids, received, failed); })));
    EXPECT_EQ(managed::GCHandles::GetCount(), handles);
    MoreFrames();
    EXPECT_TRUE(outcomes.calls.empty());
    EXPECT_EQ(fake.requestCount("/identity/2.0/profile/search"), searches + 1);
}

TEST_F(IdentityBridge, NicknamesAreValidatedAndANullNicknameIsRefused) {
    Start();
    LogIn();
    auto validated = IdNicknameValidated::FromCallable(this, [&](bool valid, Ref<String> message) {
        outcomes.add(std::string(valid ? "valid" : "invalid") + " '" + accounttest::Utf8(message) + "'");
    });
    auto failed = IdNicknameFailed::FromCallable(this, [&](Ref<String> message) { outcomes.add("failed '" + accounttest::Utf8(message) + "'"); });
    identity->validateNickname(accounttest::Text("Ace Player"), true, validated, failed);
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"valid ''"});

    outcomes.calls.clear();
    fake.queueAnswer("POST", "/identity/2.0/profile/nickname/validate",
                     testsupport::FakeAnswer::withStatus(200, "{\"isValid\":false,\"validationMsg\":\"taken\"}"));
    identity->validateNickname(accounttest::Text("Ace"), false, validated, failed);
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"invalid 'taken'"});

    outcomes.calls.clear();
    const Ref<managed::Exception> refused = containertest::Thrown([&] { identity->validateNickname(Ref<String>(), true, validated, failed); });
    EXPECT_TRUE(containertest::IsExactly<managed::ArgumentNullException>(refused));
    EXPECT_EQ(containertest::MessageOf(refused), "null string");
    MoreFrames();
    EXPECT_TRUE(outcomes.calls.empty());
}

// The login views (recorded, as the client's own tests record them) driven as a player would:
// the registration upgrades the guest and reports once through the bridge, on the main thread.
TEST_F(IdentityBridge, TheRegistrationViewsUpgradeTheGuestAndReportOnceThroughTheBridge) {
    identitytest::RecordingViewsFactory views;
    Start();
    const std::string guest = LogIn();
    identity->loginWithUI(0, RecordLogin("registered"), RecordLoginFailure());
    svc::VantorLoginUI* ui =
        static_cast<svc::Identity*>(Svc::Identity::getNativePtr(Ref<Svc::Identity>(identity)))->getImpl()->getLoginUI();
    ASSERT_NE(ui, nullptr);
    ASSERT_FALSE(views.calls->empty());
    EXPECT_EQ(views.calls->back(), "showRegisterView1");
    ui->handleRegister("", "", 3, 4, 1990, "");
    ui->handleRegister("player@b.c", "password1", 3, 4, 1990, "female");
    ASSERT_TRUE(Frames([&] { return views.calls->back() == "showRegisterAccountSuccessView"; }));
    ui->handleAction(2);
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    MoreFrames();
    EXPECT_EQ(outcomes.calls, std::vector<std::string>{"registered"});
    EXPECT_TRUE(outcomes.allOn(mainThread));
    EXPECT_EQ(identity->getAccountType(), 1);
    EXPECT_EQ(fake.logins().accountOfEmail("player@b.c"), guest);
}

TEST_F(IdentityBridge, UnregisteringAGuestReportsThroughItsOwnPair) {
    Start();
    LogIn();
    identity->unregister(
        Svc::ServiceIdentity::UnregisteredHandler::FromCallable(this, [this] { outcomes.add("unregistered"); }),
        Svc::ServiceIdentity::UnregisterFailedHandler::FromCallable(
            this, [this](int32_t code, Ref<String>) { outcomes.add("unregister failed " + std::to_string(code)); }));
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    MoreFrames();
    EXPECT_EQ(outcomes.calls.size(), 1u);
    EXPECT_TRUE(outcomes.allOn(mainThread));
}

// An identity linked to a social network asks the server to remove the link first: a refusal
// reaches the game's failure delegate once, with the identity's code and the server's text, and the
// identity stays logged in.
TEST_F(IdentityBridge, ARefusedUnregisterOfALinkedAccountReportsItsCodeOnceAndKeepsTheLogin) {
    Start();
    LogIn();
    svc::Social::GetUserProfileResponse answer;
    answer.result = svc::Social::Response::SUCCESS;
    answer.service = svc::Social::FACEBOOK;
    answer.user.userId = "fb-7";
    answer.accessToken = "fb-token";
    social.setLoggedIn(svc::Social::FACEBOOK, true);
    social.setUserProfile(svc::Social::FACEBOOK, answer);
    identity->login(3, RecordLogin("linked"), RecordLoginFailure());
    ASSERT_TRUE(Frames([&] { return !outcomes.calls.empty(); }));
    ASSERT_EQ(outcomes.calls, std::vector<std::string>{"linked"});

    const std::string remove = "/identity/2.0/external/remove";
    fake.queueAnswer("POST", remove, testsupport::FakeAnswer::withStatus(403, "refusé"));
    identity->unregister(
        Svc::ServiceIdentity::UnregisteredHandler::FromCallable(this, [this] { outcomes.add("unregistered"); }),
        Svc::ServiceIdentity::UnregisterFailedHandler::FromCallable(this, [this](int32_t code, Ref<String> message) {
            outcomes.add("unregister failed " + std::to_string(code) + " " + accounttest::Utf8(message));
        }));
    ASSERT_TRUE(Frames([&] { return outcomes.calls.size() == 2; }));
    MoreFrames();
    EXPECT_EQ(outcomes.calls, (std::vector<std::string>{"linked", "unregister failed 2 refusé"}));
    EXPECT_TRUE(outcomes.allOn(mainThread));
    EXPECT_EQ(fake.requestCount(remove), 1u);
    EXPECT_TRUE(identity->isLoggedIn());
}

// The service's hooks called directly, as the identity does when it delivers: each reaches the
// bridge's delegate of its slot; the base forms do nothing.
TEST_F(IdentityBridge, EveryHookReachesItsDelegateAndTheBaseFormsDoNothing) {
    Start();
    void* service = Svc::ServiceIdentity::getNativePtr(identity);
    using Hook = void (*)(void* service, void* handle);
    struct Case {
        const char* delivered;
        Ref<managed::Object> handler;
        Hook hook;
        Hook base;
    };
    auto record = [this](const char* what) { return [this, what](auto&&...) { outcomes.add(what); }; };
    std::vector<Case> cases = {
        {"nickname failed", IdNicknameFailed::FromCallable(this, record("nickname failed")),
         [](void* s, void* h) { SvcNative::ServiceIdentity_onValidateNicknameError(s, h, accounttest::Text("m")); },
         [](void* s, void* h) { SvcNative::ServiceIdentity_onValidateNicknameError_base(s, h, accounttest::Text("m")); }},
        {"profiles", IdProfilesReceived::FromCallable(this, record("profiles")),
         [](void* s, void* h) {
             std::vector<svc::User> users;
             SvcNative::ServiceIdentity_onGetUserProfilesSuccess(s, h, &users);
         },
         [](void* s, void* h) {
             std::vector<svc::User> users;
             SvcNative::ServiceIdentity_onGetUserProfilesSuccess_base(s, h, &users);
         }},
        {"token", IdTokenReceived::FromCallable(this, record("token")),
         [](void* s, void* h) { SvcNative::ServiceIdentity_onFetchAccessTokenSuccess(s, h, accounttest::Text("t")); },
         [](void* s, void* h) { SvcNative::ServiceIdentity_onFetchAccessTokenSuccess_base(s, h, accounttest::Text("t")); }},
        {"profiles failed", IdProfilesFailed::FromCallable(this, record("profiles failed")),
         [](void* s, void* h) { SvcNative::ServiceIdentity_onGetUserProfilesError(s, h, 1, accounttest::Text("m")); },
         [](void* s, void* h) { SvcNative::ServiceIdentity_onGetUserProfilesError_base(s, h, 1, accounttest::Text("m")); }},
        {"login failed", IdLoginFailed::FromCallable(this, record("login failed")),
         [](void* s, void* h) { SvcNative::ServiceIdentity_onLoginError(s, h, 1, accounttest::Text("m")); },
         [](void* s, void* h) { SvcNative::ServiceIdentity_onLoginError_base(s, h, 1, accounttest::Text("m")); }},
        {"unregistered", Svc::ServiceIdentity::UnregisteredHandler::FromCallable(this, record("unregistered")),
         [](void* s, void* h) { SvcNative::ServiceIdentity_onUnregisterSuccess(s, h); },
         [](void* s, void* h) { SvcNative::ServiceIdentity_onUnregisterSuccess_base(s, h); }},
        {"token failed", IdTokenFailed::FromCallable(this, record("token failed")),
         [](void* s, void* h) { SvcNative::ServiceIdentity_onFetchAccessTokenError(s, h, 2, accounttest::Text("m")); },
         [](void* s, void* h) { SvcNative::ServiceIdentity_onFetchAccessTokenError_base(s, h, 2, accounttest::Text("m")); }},
        {"unregister failed", Svc::ServiceIdentity::UnregisterFailedHandler::FromCallable(this, record("unregister failed")),
         [](void* s, void* h) { SvcNative::ServiceIdentity_onUnregisterError(s, h, 1, accounttest::Text("m")); },
         [](void* s, void* h) { SvcNative::ServiceIdentity_onUnregisterError_base(s, h, 1, accounttest::Text("m")); }},
        {"logged in", IdLoggedIn::FromCallable(this, record("logged in")),
         [](void* s, void* h) { SvcNative::ServiceIdentity_onLoginSuccess(s, h); },
         [](void* s, void* h) { SvcNative::ServiceIdentity_onLoginSuccess_base(s, h); }},
        {"nickname", IdNicknameValidated::FromCallable(this, record("nickname")),
         [](void* s, void* h) { SvcNative::ServiceIdentity_onValidateNicknameSuccess(s, h, true, accounttest::Text("m")); },
         [](void* s, void* h) { SvcNative::ServiceIdentity_onValidateNicknameSuccess_base(s, h, true, accounttest::Text("m")); }},
    };
    for (const Case& c : cases) {
        outcomes.calls.clear();
        void* handle = Svc::NewCallbackHandle(c.handler);
        c.base(service, handle);
        EXPECT_TRUE(outcomes.calls.empty()) << c.delivered;
        c.hook(service, handle);
        EXPECT_EQ(outcomes.calls, std::vector<std::string>{c.delivered});
        Svc::ReleaseCallbackHandle(handle);
    }
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());

    // Any non-zero flag is true.
    bool validity = false;
    void* nickname = Svc::NewCallbackHandle(
        IdNicknameValidated::FromCallable(this, [&](bool valid, Ref<String>) { validity = valid; }));
    svcbind_ServiceIdentity_onValidateNicknameSuccess(service, nickname, 2, "m");
    EXPECT_TRUE(validity);
    svcbind_ServiceIdentity_onValidateNicknameSuccess(service, nickname, 0, "m");
    EXPECT_FALSE(validity);
    Svc::ReleaseCallbackHandle(nickname);

    // A null list or text raises and calls no hook.
    outcomes.calls.clear();
    void* profiles = Svc::NewCallbackHandle(IdProfilesReceived::FromCallable(this, record("profiles")));
    SvcNative::ServiceIdentity_onGetUserProfilesSuccess(service, profiles, nullptr);
    const Ref<managed::Exception> nullUsers = Svc::PendingExceptionStore::PendingExceptionRetrieve();
    EXPECT_TRUE(containertest::IsNullArgument(nullUsers, "svc::Users const & type is null"));
    Svc::ReleaseCallbackHandle(profiles);
    void* token = Svc::NewCallbackHandle(IdTokenReceived::FromCallable(this, record("token")));
    SvcNative::ServiceIdentity_onFetchAccessTokenSuccess(service, token, Ref<String>());
    EXPECT_TRUE(containertest::IsNullArgument(Svc::PendingExceptionStore::PendingExceptionRetrieve(), "null string"));
    Svc::ReleaseCallbackHandle(token);
    EXPECT_TRUE(outcomes.calls.empty());
}

// The identity's construction parameters.
TEST(IdentityParams, ANewRecordReadsEightEmptyStringsAndANullTextChangesNothing) {
    managed::Thread::Attach(managed::Domain::GetRoot());
    Ref<Svc::Identity_Params> params = New<Svc::Identity_Params>();
    using Getter = Ref<String> (Svc::Identity_Params::*)();
    using Setter = void (Svc::Identity_Params::*)(const Ref<String>&);
    const struct {
        const char* name;
        Getter get;
        Setter set;
    } fields[] = {
        {"serverUrl", &Svc::Identity_Params::get_serverUrl, &Svc::Identity_Params::set_serverUrl},
        {"clientId", &Svc::Identity_Params::get_clientId, &Svc::Identity_Params::set_clientId},
        {"clientVersion", &Svc::Identity_Params::get_clientVersion, &Svc::Identity_Params::set_clientVersion},
        {"clientSecret", &Svc::Identity_Params::get_clientSecret, &Svc::Identity_Params::set_clientSecret},
        {"locale", &Svc::Identity_Params::get_locale, &Svc::Identity_Params::set_locale},
        {"distributionChannel", &Svc::Identity_Params::get_distributionChannel, &Svc::Identity_Params::set_distributionChannel},
        {"definition", &Svc::Identity_Params::get_definition, &Svc::Identity_Params::set_definition},
        {"buildId", &Svc::Identity_Params::get_buildId, &Svc::Identity_Params::set_buildId},
    };
    for (const auto& field : fields) EXPECT_EQ(accounttest::Utf8(((*params).*field.get)()), "") << field.name;
    for (const auto& field : fields) ((*params).*field.set)(accounttest::Text(std::string(field.name) + " value"));
    for (const auto& field : fields) {
        const Ref<managed::Exception> refused = containertest::Thrown([&] { ((*params).*field.set)(Ref<String>()); });
        EXPECT_TRUE(containertest::IsExactly<managed::ArgumentNullException>(refused)) << field.name;
        EXPECT_EQ(containertest::MessageOf(refused), "null string") << field.name;
        EXPECT_EQ(accounttest::Utf8(((*params).*field.get)()), std::string(field.name) + " value");
    }
    auto* native = static_cast<svc::Identity::Params*>(Svc::Identity_Params::getNativePtr(params));
    EXPECT_EQ(native->buildId, "buildId value");
    params->Dispose();
    EXPECT_TRUE(containertest::IsExactly<managed::ObjectDisposedException>(containertest::Thrown([&] { params->get_locale(); })));
    EXPECT_FALSE(Svc::PendingExceptionStore::PendingExceptionCheck());
    managed::Thread::Detach(managed::Thread::GetCurrent());
}

}  // namespace
