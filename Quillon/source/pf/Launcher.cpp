/*
 * Decides which URLs may go to the system's opener and builds the URL used to probe for another
 * program. Launcher forwards to its LauncherImpl, which checks the scheme, asks whether there is a
 * window system, and hands both the URL and that answer to uikit::URLOpener.
 */
#include "Quillon/source/pf/Launcher.h"

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Backend.h"
#include "Platform/UIKit/URLOpener.h"
#include "Quillon/source/lang/StringUtil.h"

namespace pf {

class Launcher::LauncherImpl : public lang::Object
{
public:
    static bool hasWindowSystem()
    {
        // Asked afresh on each call, since the answer depends on the current application; with no
        // application it is false.
        uikit::Application* application = uikit::Application::Shared();
        return application != nullptr && application->GetBackend().HasWindowSystem();
    }

    static bool isWebAddress(const std::string& url)
    {
        std::string scheme;
        if (!uikit::URLOpener::SchemeOf(url, scheme))
            return false;
        scheme = lang::toLower(scheme);
        return scheme == "http" || scheme == "https";
    }

    // The scheme check comes first and short-circuits, so a refused URL never reaches the opener.
    bool openURL(const std::string& url) { return isWebAddress(url) && uikit::URLOpener::Open(url, hasWindowSystem()); }

    bool canOpenProgram(const std::string& program, const std::string& variant)
    {
        const std::string url = program + (variant.empty() ? "" : "-" + variant) + "://open";
        return uikit::URLOpener::CanOpen(url, hasWindowSystem());
    }
};

Launcher::Launcher() : m_impl(new LauncherImpl()) {}
Launcher::~Launcher() = default;

bool Launcher::openURL(const std::string& url)
{
    return m_impl->openURL(url);
}

bool Launcher::canOpenProgram(const std::string& program, const std::string& variant)
{
    return m_impl->canOpenProgram(program, variant);
}

bool Launcher::hasWindowSystem()
{
    return LauncherImpl::hasWindowSystem();
}

}
