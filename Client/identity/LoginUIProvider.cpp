#include "Client/identity/LoginUIProvider.h"

#include <mutex>

#include "Client/identity/VantorLoginUIImplWrapper.h"

namespace svc {

namespace {

std::mutex g_factoryMutex;

LoginViewsFactory& factory()
{
    static LoginViewsFactory* instance = new LoginViewsFactory();
    return *instance;
}

}

void setLoginViewsFactory(const LoginViewsFactory& newFactory)
{
    std::lock_guard<std::mutex> lock(g_factoryMutex);
    factory() = newFactory;
}

std::unique_ptr<VantorLoginUIImplWrapper> makeLoginViews()
{
    LoginViewsFactory made;
    {
        std::lock_guard<std::mutex> lock(g_factoryMutex);
        made = factory();
    }
    return made ? made() : nullptr;
}

class LoginUIProvider::Impl
{
public:
    explicit Impl(VantorViewEventListener* listener) : listener(listener), views(makeLoginViews())
    {
        if (views == nullptr)
            return;
        views->init();
        views->setVantorViewEventListener(listener);
    }

    ~Impl()
    {
        if (views != nullptr)
            views->setVantorViewEventListener(nullptr);
    }

    VantorViewEventListener* listener;
    std::unique_ptr<VantorLoginUIImplWrapper> views;
};

LoginUIProvider::LoginUIProvider(VantorViewEventListener* listener) : m_impl(new Impl(listener))
{
}

LoginUIProvider::~LoginUIProvider() = default;

void LoginUIProvider::showView(int32_t view)
{
    VantorLoginUIImplWrapper* views = m_impl->views.get();
    if (views == nullptr || view < 0 || view > 14 || view == 1 || view == 4)
        return;
    // The network failure shows over the current view.
    if (view == 13)
    {
        views->showNetworkFailureView();
        return;
    }
    views->hideView();
    switch (view)
    {
    case 0: views->showSignInView(); break;
    case 2: views->showRegisterView1(); break;
    case 3: views->showRegisterView2(); break;
    case 5: views->showRegisterAccountSuccessView(); break;
    case 6: views->showRegistrationFailureView(); break;
    case 7: views->showForgotPasswordView(); break;
    case 8: views->showPasswordResetSuccessView(); break;
    case 9:
    case 10:
    case 11: views->showTutorialView(view); break;
    case 12: views->showProgressView(); break;
    case 14: views->showAccountNotVerifiedView(); break;
    default: break;
    }
}

void LoginUIProvider::updateView(int32_t view)
{
    showView(view);
}

void LoginUIProvider::hide()
{
    if (m_impl->views != nullptr)
        m_impl->views->hideView();
}

void LoginUIProvider::showError(int32_t field, int32_t code)
{
    VantorLoginUIImplWrapper* views = m_impl->views.get();
    if (views == nullptr)
        return;
    switch (field)
    {
    case 15:
    case 16:
    case 18: views->showEmailError(code); break;
    case 12:
    case 13: views->showInvalidDayError(); break;
    case 17:
    case 19: views->showPasswordError(); break;
    default: break;
    }
}

void LoginUIProvider::setEmailValid(bool) {}

void LoginUIProvider::setPasswordValid(bool) {}

void LoginUIProvider::runAfter(double seconds, std::function<void()> step)
{
    if (m_impl->views != nullptr)
        m_impl->views->runAfter(seconds, std::move(step));
}

}
