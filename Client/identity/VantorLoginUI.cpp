#include "Client/identity/VantorLoginUI.h"

#include <atomic>
#include <ctime>
#include <map>

#include "Client/core/Exception.h"
#include "Client/core/PostCallback.h"
#include "Client/core/Tokens.h"
#include "Client/identity/DetachedWorker.h"
#include "Client/identity/Email.h"
#include "Client/identity/Guest.h"
#include "Client/identity/IdentityLevel1.h"
#include "Client/identity/IdentityLevel2.h"
#include "Client/identity/LoginUILocale.h"
#include "Client/identity/LoginUIProvider.h"
#include "Client/identity/RegistrationValidator.h"
#include "Quillon/source/lang/Analytics.h"
#include "Quillon/source/lang/Clock.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/lang/Ptr.h"
#include "Quillon/source/lang/Thread.h"

namespace svc {

namespace {

enum View : int32_t
{
    SignIn = 0,
    Registration = 1,
    Register1 = 2,
    Register2 = 3,
    NoView = 4,
    RegisterDone = 5,
    RegistrationFailure = 6,
    ForgotPassword = 7,
    PasswordResetSent = 8,
    Help1 = 9,
    Help2 = 10,
    Help3 = 11,
    Progress = 12,
    NoNetwork = 13,
    NotVerified = 14,
};

enum Field : int32_t
{
    DayField = 12,
    MonthField = 13,
    YearField = 14,
    ResetEmailField = 15,
    RegisterEmailField = 16,
    RegisterPasswordField = 17,
    SignInEmailField = 18,
    SignInPasswordField = 19,
    OtherPasswordField = 23,
};

const int32_t InvalidAddress = 1;
const int32_t AlreadyRegistered = 2;
const int32_t AddressNotFound = 3;
const int32_t PasswordTooShort = 4;
const int32_t PasswordEmpty = 5;
const int32_t PasswordWrong = 6;
const int32_t InvalidDate = 7;

const int32_t NoConnection = -1;

std::atomic<bool> g_ageGateOpen(true);

const char* labelOf(int32_t view)
{
    switch (view)
    {
    case SignIn: return "SignIn";
    case Register1: return "Register1";
    case Register2: return "Register2";
    case RegisterDone: return "ThanksForRegistering";
    case RegistrationFailure: return "RegistrationFailure";
    case ForgotPassword: return "ForgotPassword";
    case PasswordResetSent: return "PasswordResetEmailSent";
    case Help1: return "Help1";
    case Help2: return "Help2";
    case Help3: return "Help3";
    case NoNetwork: return "NoNetworkConnectivity";
    case NotVerified: return "AccountNotVerified";
    default: return nullptr;
    }
}

// Tokens on their way from a worker to the main thread; freed when the step
// that takes them is dropped.
struct TokenHandoff
{
    explicit TokenHandoff(Tokens* tokens) : tokens(tokens) {}
    ~TokenHandoff() { delete tokens; }
    Tokens* take()
    {
        Tokens* taken = tokens;
        tokens = nullptr;
        return taken;
    }

    Tokens* tokens;
};

void logFailure(const char* format, const Exception& e, lang::SourcePlace where = lang::SourcePlace::current())
{
    lang::log::write({"LoginUI", where}, lang::log::Error, format, e.getErrorCode(), e.what());
}

}

VantorLoginUI::VantorLoginUI(IdentityLevel2* identity, const LoggedIn& onLoggedIn, const Closed& onClosed,
                             int32_t initialView, const ProviderFactory& makeProvider)
    : m_onLoggedIn(onLoggedIn),
      m_onClosed(onClosed),
      m_identity(identity),
      m_returnView(initialView == Registration ? Register1 : initialView),
      m_view(m_returnView),
      m_tokens(nullptr),
      m_registerStatus(0),
      m_loginStatus(0),
      m_self(std::make_shared<VantorLoginUI*>(this))
{
    if (makeProvider)
        m_provider = makeProvider(this);
    else
        m_provider.reset(new LoginUIProvider(this));
}

VantorLoginUI::~VantorLoginUI()
{
    *m_self = nullptr;
    removeCallbackOwner(m_self.get());
    m_provider.reset();
    // Tokens never handed over belong to nobody else.
    delete m_tokens;
}

bool VantorLoginUI::isAgeGateOpen()
{
    return g_ageGateOpen.load();
}

void VantorLoginUI::reopenAgeGate()
{
    g_ageGateOpen = true;
}

void VantorLoginUI::post(const std::function<void()>& step)
{
    postTo(m_self, [step](VantorLoginUI&) { step(); });
}

void VantorLoginUI::postTo(const std::shared_ptr<VantorLoginUI*>& self,
                           const std::function<void(VantorLoginUI&)>& step)
{
    postCallback(self.get(), [self, step]() {
        if (*self != nullptr)
            step(**self);
    });
}

uint64_t VantorLoginUI::awaitAnswer(const std::function<void(VantorLoginUI&)>& giveUp)
{
    const uint64_t request = ++m_requests;
    m_awaited = request;
    const std::shared_ptr<VantorLoginUI*> self = m_self;
    m_provider->runAfter(RequestWait, [self, request, giveUp]() {
        if (*self == nullptr || !(*self)->takeAnswer(request))
            return;
        lang::log::write("LoginUI", lang::log::Warning, "No answer within the wait: no connection");
        giveUp(**self);
    });
    return request;
}

void VantorLoginUI::answerTo(const std::shared_ptr<VantorLoginUI*>& self, uint64_t request,
                             const std::function<void(VantorLoginUI&)>& step)
{
    postTo(self, [request, step](VantorLoginUI& ui) {
        if (ui.takeAnswer(request))
            step(ui);
    });
}

bool VantorLoginUI::takeAnswer(uint64_t request)
{
    if (request != m_awaited)
        return false;
    m_awaited = 0;
    return true;
}

void VantorLoginUI::failRegister(int32_t status)
{
    m_registerStatus = status;
    onRegisterFailure();
}

void VantorLoginUI::failLogin(int32_t status)
{
    m_loginStatus = status;
    onLoginFailure();
}

void VantorLoginUI::keepTokens(Tokens* tokens)
{
    if (tokens != m_tokens)
        delete m_tokens;
    m_tokens = tokens;
}

void VantorLoginUI::setView(int32_t view)
{
    if (view == Progress)
    {
        m_provider->showView(Progress);
        return;
    }
    int32_t shown = view == Registration ? Register1 : view;
    m_view = shown;
    if (shown == SignIn || shown == Register1)
        m_returnView = shown;
    if (!g_ageGateOpen.load() && shown == Register1)
        m_view = shown = RegistrationFailure;
    logViewShown(shown);
    m_provider->showView(m_view);
}

void VantorLoginUI::showView(int32_t view)
{
    if (view != Progress)
        m_view = view;
    setView(view);
}

void VantorLoginUI::logViewShown(int32_t view)
{
    const char* label = labelOf(view);
    if (label != nullptr)
        logIdentityEvent("ShowView", label);
}

void VantorLoginUI::logIdentityEvent(const std::string& type, const std::string& message)
{
    lang::analytics::log("IDEvent", {{"Type", type}, {"Message", message}});
}

void VantorLoginUI::handleAction(int32_t action)
{
    switch (action)
    {
    case 0: onLeftButton(m_view); break;
    case 1: hideView(); break;
    case 2: onRightButton(m_view); break;
    case 3: setView(Register1); break;
    case 6: setView(ForgotPassword); break;
    default: break;
    }
}

void VantorLoginUI::onLeftButton(int32_t view)
{
    switch (view)
    {
    case SignIn:
    case Registration:
    case Register1:
    case NoView: setView(Help1); break;
    case Register2:
    case RegistrationFailure: setView(Register1); break;
    case ForgotPassword:
    case NoNetwork: setView(m_returnView); break;
    default: break;
    }
}

void VantorLoginUI::onRightButton(int32_t view)
{
    switch (view)
    {
    case RegisterDone: success(); break;
    case RegistrationFailure: hideView(); break;
    case Help1: setView(Help2); break;
    case Help2: setView(Help3); break;
    case ForgotPassword:
    case PasswordResetSent:
    case Help3:
    case NoNetwork:
    case NotVerified: setView(m_returnView); break;
    default: break;
    }
}

void VantorLoginUI::handleBack()
{
    switch (m_view)
    {
    case SignIn:
    case Registration:
    case Register1:
    case NoView: hideView(); break;
    case Register2:
    case ForgotPassword:
    case NoNetwork: onLeftButton(m_view); break;
    case RegisterDone:
    case RegistrationFailure:
    case PasswordResetSent:
    case NotVerified: onRightButton(m_view); break;
    case Help1:
    case Help2:
    case Help3: setView(m_returnView); break;
    default: break;
    }
}

void VantorLoginUI::cancel()
{
    hideView();
}

void VantorLoginUI::hideView()
{
    // The account exists once this view shows: closing it must not lose it.
    if (m_view == RegisterDone)
    {
        success();
        return;
    }
    lang::analytics::log("Identity: Hide view", {});
    m_provider->hide();
    post([this]() {
        if (m_onClosed)
            m_onClosed();
    });
}

void VantorLoginUI::success()
{
    lang::analytics::log("Identity: hide view", {});
    m_provider->hide();
    post([this]() {
        Tokens* tokens = m_tokens;
        m_tokens = nullptr;
        if (m_onLoggedIn)
            m_onLoggedIn(tokens);
        else
            delete tokens;
    });
}

bool VantorLoginUI::isDateValid(int32_t day, int32_t month, int32_t year)
{
    static const int32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year <= 0 || month < 1 || month > 12 || day <= 0)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int32_t length = month == 2 && leap ? 29 : lengths[month - 1];
    return day <= length;
}

bool VantorLoginUI::isYoungerThan13(int32_t day, int32_t month, int32_t year)
{
    const std::time_t now = static_cast<std::time_t>(lang::getWallClockMillis() / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    const int64_t nowYear = local.tm_year + 1900;
    const int64_t nowMonth = local.tm_mon + 1;
    const int64_t adultYear = static_cast<int64_t>(year) + 13;
    return nowYear < adultYear || (nowYear == adultYear && nowMonth < month) ||
           (nowYear == adultYear && nowMonth == month && local.tm_mday < day);
}

void VantorLoginUI::setBirthDay(int32_t day, int32_t month, int32_t year)
{
    const bool valid = isDateValid(day, month, year);
    m_view = Register1;
    if (valid && g_ageGateOpen.load())
    {
        const bool younger = isYoungerThan13(day, month, year);
        g_ageGateOpen = !younger;
        if (younger)
        {
            setView(RegistrationFailure);
            return;
        }
        logIdentityEvent("UserAction", "setBirthDay");
        setView(Register2);
        return;
    }
    if (valid)
    {
        setView(RegistrationFailure);
        return;
    }
    if (year < 1)
        m_provider->showError(YearField, InvalidDate);
    if (day < 1)
        m_provider->showError(DayField, InvalidDate);
    if (month < 1)
        m_provider->showError(MonthField, InvalidDate);
    if (year >= 1 && day >= 1 && month >= 1)
    {
        m_provider->showError(DayField, InvalidDate);
        m_provider->showError(MonthField, InvalidDate);
    }
}

void VantorLoginUI::handleRegister(const std::string& email, const std::string& password, int32_t day, int32_t month,
                                   int32_t year, const std::string& gender)
{
    if (m_view == Register1)
    {
        setBirthDay(day, month, year);
        return;
    }
    const std::string birthday = std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
    logIdentityEvent("UserAction", gender == "female" ? "selectGenderFemale" : "selectGenderMale");
    setView(Progress);
    const std::string locale = currentLanguageCode();
    const lang::Ptr<IdentityLevel2> account(m_identity);
    const lang::Ptr<IdentityBase> device(m_identity->getLevel1());
    const bool guest = !m_identity->getUser().getAccountId().empty() && m_identity->getUser().getEmail().empty();
    const std::shared_ptr<VantorLoginUI*> self = m_self;
    const uint64_t request = awaitAnswer([](VantorLoginUI& ui) { ui.failRegister(NoConnection); });
    startDetachedWorker([=]() {
        try
        {
            auto tokens = std::make_shared<TokenHandoff>(
                guest ? Guest(email, password, birthday, gender).upgrade(*account)
                      : Email(email, password, birthday, gender, locale).registerAccount(*device));
            answerTo(self, request, [tokens](VantorLoginUI& ui) {
                ui.keepTokens(tokens->take());
                ui.setView(RegisterDone);
            });
        }
        catch (const Exception& e)
        {
            logFailure("Registration failed: %d %s", e);
            answerTo(self, request, [status = e.getErrorCode()](VantorLoginUI& ui) { ui.failRegister(status); });
        }
    });
}

void VantorLoginUI::onRegisterFailure()
{
    lang::log::write("LoginUI", lang::log::Warning, "onRegisterFailure");
    switch (m_registerStatus)
    {
    case NoConnection: m_view = NoNetwork; setView(NoNetwork); break;
    case 400:
        m_view = Register2;
        setView(Register2);
        m_provider->showError(RegisterEmailField, InvalidAddress);
        break;
    case 412:
        m_view = Register2;
        setView(Register2);
        m_provider->showError(RegisterEmailField, AlreadyRegistered);
        break;
    case 451:
        g_ageGateOpen = false;
        setView(RegistrationFailure);
        break;
    default: setView(RegistrationFailure); break;
    }
}

void VantorLoginUI::handleLogin(const std::string& email, const std::string& password)
{
    setView(Progress);
    const lang::Ptr<IdentityLevel2> account(m_identity);
    const std::shared_ptr<VantorLoginUI*> self = m_self;
    const uint64_t request = awaitAnswer([](VantorLoginUI& ui) { ui.failLogin(NoConnection); });
    startDetachedWorker([=]() {
        try
        {
            auto tokens = std::make_shared<TokenHandoff>(Email(email, password).login(*account));
            // One step answers: a given-up login neither hides the views nor reports.
            answerTo(self, request, [tokens](VantorLoginUI& ui) {
                ui.m_provider->hide();
                ui.keepTokens(nullptr);
                Tokens* taken = tokens->take();
                if (ui.m_onLoggedIn)
                    ui.m_onLoggedIn(taken);
                else
                    delete taken;
            });
        }
        catch (const Exception& e)
        {
            logFailure("Login failed: %d %s", e);
            answerTo(self, request, [status = e.getErrorCode()](VantorLoginUI& ui) { ui.failLogin(status); });
        }
    });
}

void VantorLoginUI::onLoginFailure()
{
    switch (m_loginStatus)
    {
    case NoConnection: m_view = NoNetwork; setView(NoNetwork); break;
    case 404:
        m_view = SignIn;
        setView(SignIn);
        m_provider->showError(SignInEmailField, AddressNotFound);
        break;
    case 412: m_view = NotVerified; setView(NotVerified); break;
    default:
        setView(m_returnView);
        m_provider->showError(SignInPasswordField, PasswordWrong);
        break;
    }
}

void VantorLoginUI::showUnknownResetAddress()
{
    m_view = ForgotPassword;
    setView(ForgotPassword);
    m_provider->showError(ResetEmailField, InvalidAddress);
}

void VantorLoginUI::handleRequestNewPassword(const std::string& email)
{
    setView(Progress);
    const std::string locale = currentLanguageCode();
    const lang::Ptr<IdentityBase> device(m_identity->getLevel1());
    const std::shared_ptr<VantorLoginUI*> self = m_self;
    const uint64_t request = awaitAnswer([](VantorLoginUI& ui) { ui.onNetworkError(); });
    const auto answer = [self, request](void (*step)(VantorLoginUI&)) { answerTo(self, request, step); };
    startDetachedWorker([=]() {
        try
        {
            const int32_t result = RegistrationValidator(device.get()).requestPasswordReset(email, locale);
            if (result == 1)
                answer([](VantorLoginUI& ui) { ui.showUnknownResetAddress(); });
            else
                answer([](VantorLoginUI& ui) { ui.setView(PasswordResetSent); });
        }
        catch (const Exception& e)
        {
            logFailure("Password reset failed: %d %s", e);
            if (e.getErrorCode() == NoConnection)
                answer([](VantorLoginUI& ui) { ui.onNetworkError(); });
            else
                answer([](VantorLoginUI& ui) { ui.showUnknownResetAddress(); });
        }
    });
}

void VantorLoginUI::onNetworkError()
{
    lang::log::write("LoginUI", lang::log::Error, "onNetworkError");
    setView(NoNetwork);
}

void VantorLoginUI::isEmailMatchSpecification(const std::string& email)
{
    const lang::Ptr<IdentityBase> device(m_identity->getLevel1());
    const std::shared_ptr<VantorLoginUI*> self = m_self;
    startDetachedWorker([=]() {
        try
        {
            const int32_t result = RegistrationValidator(device.get()).validateEmail(email);
            postTo(self, [result](VantorLoginUI& ui) { ui.onEmailChecked(result); });
        }
        catch (...)
        {
            postTo(self, [](VantorLoginUI& ui) { ui.onNetworkError(); });
        }
    });
}

void VantorLoginUI::onEmailChecked(int32_t result)
{
    const bool serverOther = result == 3 || result == 4;
    switch (m_view)
    {
    case ForgotPassword:
        if (result != AlreadyRegistered)
            m_provider->showError(ResetEmailField, InvalidAddress);
        m_provider->setEmailValid(result == 0 || result == AlreadyRegistered);
        break;
    case Register2:
        if (result == InvalidAddress || serverOther)
            m_provider->showError(RegisterEmailField, InvalidAddress);
        else if (result == AlreadyRegistered)
            m_provider->showError(RegisterEmailField, AlreadyRegistered);
        m_provider->setEmailValid(result == 0);
        break;
    case SignIn:
        if (result == 0 || serverOther)
            m_provider->showError(SignInEmailField, AddressNotFound);
        else if (result == InvalidAddress)
            m_provider->showError(SignInEmailField, InvalidAddress);
        m_provider->setEmailValid(result == 0 || result == AlreadyRegistered);
        break;
    default: m_provider->setEmailValid(result == 0); break;
    }
}

void VantorLoginUI::isPasswordMatchSpecification(const std::string& password)
{
    onPasswordChecked(RegistrationValidator(nullptr).validatePassword(password));
}

void VantorLoginUI::onPasswordChecked(int32_t result)
{
    if (result == 0)
    {
        m_provider->setPasswordValid(true);
        return;
    }
    int32_t code = result == 1 ? PasswordTooShort : PasswordEmpty;
    int32_t field = OtherPasswordField;
    if (m_view == SignIn)
    {
        field = SignInPasswordField;
        if (code == PasswordTooShort)
            code = PasswordWrong;
    }
    else if (m_view == Register2)
    {
        field = RegisterPasswordField;
    }
    m_provider->showError(field, code);
    m_provider->setPasswordValid(false);
}

}
