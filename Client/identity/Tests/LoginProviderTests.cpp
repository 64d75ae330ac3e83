#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Client/core/Tokens.h"
#include "Client/identity/AccountUUID.h"
#include "Client/identity/Email.h"
#include "Client/identity/Guest.h"
#include "Client/identity/LoginUILocale.h"
#include "Client/identity/RegistrationValidator.h"
#include "Client/identity/Tests/IdentityFixture.h"

using identitytest::IdentityFixture;
using testsupport::FakeAnswer;
using testsupport::FormFields;
using testsupport::parseForm;

namespace {

const std::string kGuestLogin = "/identity/2.0/guest/login";
const std::string kGuestRegister = "/identity/2.0/guest/register";
const std::string kGuestUpgrade = "/identity/3.0/guest/upgrade";
const std::string kRegister = "/identity/2.0/gwid/register";
const std::string kValidate = "/identity/2.0/gwid/validate/email";
const std::string kReset = "/identity/2.0/gwid/reset/password";

std::vector<std::string> keysOf(const FormFields& fields)
{
    std::vector<std::string> keys;
    for (const auto& field : fields)
        keys.push_back(field.first);
    return keys;
}

}

// Sets the locale variables for one test and puts them back.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char* lang)
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value != nullptr ? std::make_unique<std::string>(value) : nullptr);
            ::unsetenv(name);
        }
        if (lang != nullptr)
            ::setenv("LANG", lang, 1);
    }
    ~ScopedLocale()
    {
        for (const auto& saved : m_saved)
        {
            if (saved.second)
                ::setenv(saved.first, saved.second->c_str(), 1);
            else
                ::unsetenv(saved.first);
        }
        svc::setLoginUILanguageOverride("");
    }

private:
    std::vector<std::pair<const char*, std::unique_ptr<std::string>>> m_saved;
};

class LoginProviders : public IdentityFixture
{
protected:
    LoginProviders() : locale("de_DE.UTF-8") { device = makeDevice(); }

    ScopedLocale locale;
};

TEST_F(LoginProviders, AGuestRefusedWith401RegistersOnceWithTheSameGuid)
{
    device->obtainAccessToken(svc::IdentityBase::OwnTokenOnly);
    const size_t deviceLogins = fake.identity().deviceLoginForms().size();
    std::unique_ptr<svc::Tokens> tokens(svc::Guest("", "", "", "").login(*device));

    // A login's 401 refuses it: it is not repeated with renewed tokens.
    ASSERT_EQ(fake.requestCount(kGuestLogin), 1u);
    EXPECT_EQ(fake.identity().deviceLoginForms().size(), deviceLogins);
    const auto registers = fake.requestsTo(kGuestRegister);
    ASSERT_EQ(registers.size(), 1u);
    const std::string guid = svc::getAccountUUID();
    EXPECT_EQ(parseForm(fake.requestsTo(kGuestLogin)[0].body), (FormFields{{"persistentGuid", guid}}));
    EXPECT_EQ(parseForm(registers[0].body), (FormFields{{"persistentGuid", guid}, {"locale", "de"}}));
    const std::string account = fake.logins().guestAccountOf(guid);
    EXPECT_EQ(tokens->getAccessToken(), fake.identity().accessTokenOf(account));
    EXPECT_TRUE(log.contains("Login as guest failed, registering instead"));

    // Known now: a second login needs no registration.
    std::unique_ptr<svc::Tokens> again(svc::Guest("", "", "", "").login(*device));
    EXPECT_EQ(fake.requestCount(kGuestRegister), 1u);
    EXPECT_EQ(again->getAccessToken(), fake.identity().accessTokenOf(account));
}

TEST_F(LoginProviders, AGuestRefusedOtherwiseThrowsThatStatusAndRegistersNothing)
{
    for (int status : {403, 500})
    {
        fake.queueAnswer("POST", kGuestLogin, FakeAnswer::withStatus(status, "{}"));
        const svc::Exception e = failureOf([this]() { delete svc::Guest("", "", "", "").login(*device); });
        EXPECT_EQ(e.getErrorCode(), status);
    }
    EXPECT_EQ(fake.requestCount(kGuestRegister), 0u);
}

TEST_F(LoginProviders, RegistrationFormsLeaveOutEmptyOptionalFields)
{
    delete svc::Email("a@b.c", "password1", "1990-5-7", "", "de").registerAccount(*device);
    delete svc::Email("d@b.c", "password1", "1990-5-7", "female", "de").registerAccount(*device);
    // The short form has no birthday, which the service refuses.
    EXPECT_EQ(failureOf([this]() { delete svc::Email("e@b.c", "password1").registerAccount(*device); }).getErrorCode(),
              400);
    const auto sent = fake.requestsTo(kRegister);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(keysOf(parseForm(sent[0].body)), (std::vector<std::string>{"email", "password", "birthday", "locale"}));
    EXPECT_EQ(parseForm(sent[1].body),
              (FormFields{{"email", "d@b.c"}, {"password", "password1"}, {"birthday", "1990-5-7"}, {"locale", "de"},
                          {"gender", "female"}}));
    EXPECT_EQ(parseForm(sent[2].body),
              (FormFields{{"email", "e@b.c"}, {"password", "password1"}, {"birthday", ""}, {"locale", ""}}));
}

TEST_F(LoginProviders, AnUpgradeWithoutGenderPutsTheLocaleAfterTheBirthday)
{
    lang::Ptr<identitytest::TestAccountIdentity> account = makeAccount();
    std::unique_ptr<svc::Tokens> guest(svc::Guest("", "", "", "").login(*device));
    account->updateTokens(*guest);

    std::unique_ptr<svc::Tokens> upgraded(svc::Guest("g@b.c", "password1", "1990-1-2", "").upgrade(*account));
    const auto sent = fake.requestsTo(kGuestUpgrade);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(parseForm(sent[0].body), (FormFields{{"persistentGuid", svc::getAccountUUID()},
                                                   {"email", "g@b.c"},
                                                   {"password", "password1"},
                                                   {"birthday", "1990-1-2"},
                                                   {"locale", "de"}}));
    EXPECT_EQ(fake.logins().accountOfEmail("g@b.c"), fake.logins().guestAccountOf(svc::getAccountUUID()));
    EXPECT_FALSE(upgraded->getAccessToken().empty());
}

TEST_F(LoginProviders, EmailLoginStatusesAndAnswersThatCannotBeRead)
{
    fake.logins().addEmailAccount("known@b.c", "password1");
    fake.logins().addEmailAccount("new@b.c", "password1", false);
    const struct
    {
        const char* email;
        const char* password;
        int status;
    } cases[] = {{"nobody@b.c", "password1", 404}, {"new@b.c", "password1", 412}, {"known@b.c", "wrong", 401}};
    for (const auto& c : cases)
        EXPECT_EQ(failureOf([&]() { delete svc::Email(c.email, c.password).login(*device); }).getErrorCode(), c.status)
            << c.email;
    std::unique_ptr<svc::Tokens> tokens(svc::Email("known@b.c", "password1").login(*device));
    EXPECT_EQ(tokens->getAccessToken(), fake.identity().accessTokenOf(fake.logins().accountOfEmail("known@b.c")));

    for (const char* body : {"", "[]", "{\"accessToken\":5}", "{\"accessToken\":\"\",\"refreshToken\":\"r\"}", "{\"a\":"})
    {
        fake.queueAnswer("POST", "/identity/3.0/gwid/login", FakeAnswer::withStatus(200, body));
        EXPECT_EQ(failureOf([&]() { delete svc::Email("known@b.c", "password1").login(*device); }).getErrorCode(), -1)
            << body;
    }
    EXPECT_FALSE(log.contains("password1"));
}

TEST(RegistrationValidatorRule, EmailSyntax)
{
    const struct
    {
        std::string email;
        bool valid;
    } cases[] = {{"a@b.c", true},  {"@b.c", false},  {"a@bc", false},    {"a.b@c", false},
                 {"a@b@c.d", true}, {"a@b.", true},  {"", false},        {"a@.b", true},
                 {"a b@c.d", false}, {"a\xc3\xa9@b.c", false}, {std::string("a\0@b.c", 6), false}};
    svc::RegistrationValidator validator(nullptr);
    for (const auto& c : cases)
        EXPECT_EQ(validator.isEmailValid(c.email), c.valid) << c.email;
}

TEST(RegistrationValidatorRule, BadBytesAreLoggedWithTheirPositionAndLengthIsCappedAt256)
{
    testsupport::LogCollector log;
    svc::RegistrationValidator validator(nullptr);
    EXPECT_FALSE(validator.isEmailValid("ab c@d.e"));
    EXPECT_TRUE(log.contains("Invalid email char found -   at 2"));
    EXPECT_FALSE(validator.isEmailValid("a\xc3@d.e"));
    EXPECT_TRUE(log.contains("at 1"));

    const std::string tail = "@b.c";
    EXPECT_TRUE(validator.isEmailValid(std::string(256 - tail.size(), 'a') + tail));
    log.clear();
    EXPECT_FALSE(validator.isEmailValid(std::string(257 - tail.size(), 'a') + tail));
    EXPECT_TRUE(log.records().empty());
}

TEST(RegistrationValidatorRule, PasswordLengths)
{
    svc::RegistrationValidator validator(nullptr);
    EXPECT_EQ(validator.validatePassword(""), 2);
    EXPECT_EQ(validator.validatePassword("1234567"), 1);
    EXPECT_EQ(validator.validatePassword("12345678"), 0);
}

TEST(RegistrationValidatorRule, EmailCheckAnswers)
{
    const struct
    {
        const char* body;
        int result;
    } cases[] = {{"{\"code\":0}", 0},   {"{\"code\":10}", 2}, {"{\"code\":3}", 3},     {"{\"code\":4}", 4},
                 {"{\"code\":7}", 1},   {"{}", 1},            {"not json", 1},         {"", 1},
                 {"{\"code\":\"10\"}", 1}, {"{\"code\":10.5}", 1}, {"{\"code\":1e300}", 1}, {"[10]", 1},
                 {"{\"code\":4294967306}", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(svc::RegistrationValidator::readEmailCheckAnswer(c.body), c.result) << c.body;
}

TEST_F(LoginProviders, TheServerCheckAndThePasswordReset)
{
    fake.logins().addEmailAccount("taken@b.c", "password1");
    svc::RegistrationValidator validator(device.get());
    EXPECT_EQ(validator.validateEmail("free@b.c"), 0);
    EXPECT_EQ(validator.validateEmail("taken@b.c"), 2);
    EXPECT_EQ(validator.validateEmail("bad"), 1);
    EXPECT_EQ(fake.requestCount(kValidate), 2u);
    EXPECT_EQ(parseForm(fake.requestsTo(kValidate)[0].body), (FormFields{{"email", "free@b.c"}}));
    fake.queueAnswer("POST", kValidate, FakeAnswer::withStatus(500, "oops"));
    EXPECT_EQ(failureOf([&]() { validator.validateEmail("x@b.c"); }).getErrorCode(), 500);

    EXPECT_EQ(validator.requestPasswordReset("nobody@b.c", "de"), 1);
    EXPECT_EQ(validator.requestPasswordReset("taken@b.c", "de"), 0);
    EXPECT_EQ(parseForm(fake.requestsTo(kReset)[1].body), (FormFields{{"email", "taken@b.c"}, {"locale", "de"}}));
    fake.queueAnswer("POST", kReset, FakeAnswer::withStatus(503, ""));
    EXPECT_EQ(failureOf([&]() { validator.requestPasswordReset("taken@b.c", "de"); }).getErrorCode(), 503);
}

TEST(LoginUILocaleText, FromTheEnvironmentOrTheOverride)
{
    const struct
    {
        const char* lang;
        const char* locale;
    } cases[] = {{"pt_BR.UTF-8", "pt_BR"}, {"zh_CN", "zh_CN"}, {"zh_TW.UTF-8", "zh_TW"}, {"fr_CA", "fr"},
                 {"de", "de"},             {"C", ""},          {nullptr, ""},            {"sr_RS@latin", "sr"}};
    for (const auto& c : cases)
    {
        ScopedLocale scoped(c.lang);
        EXPECT_EQ(svc::currentLanguageCode(), c.locale) << (c.lang ? c.lang : "none");
    }
    ScopedLocale scoped("fr_FR");
    ::setenv("LANGUAGE", "it:en", 1);
    ::setenv("LC_ALL", "es_ES", 1);
    EXPECT_EQ(svc::currentLanguageCode(), "it");
    ::unsetenv("LANGUAGE");
    EXPECT_EQ(svc::currentLanguageCode(), "es");
    svc::setLoginUILanguageOverride("zh-Hant");
    EXPECT_EQ(svc::currentLanguageCode(), "zh_TW");
}
