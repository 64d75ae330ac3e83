/*
 * Answers from the shared application and the main bundle, asked anew at each call.
 */
#include "Classes/Plugins/PluginSupport.h"

#include <optional>

#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Bundle.h"

namespace pluginsupport
{
bool HasWindowSystem()
{
    uikit::Application* application = uikit::Application::Shared();
    return application != nullptr && application->GetBackend().HasWindowSystem();
}

std::string SettingText(const char* key, const std::string& fallback)
{
    const std::optional<uikit::PropertyValue> value = uikit::Bundle::Main().GetInfoValue(key);
    // A value of another type, such as a number, also gives the fallback; an empty text is kept.
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : fallback;
}
}  // namespace pluginsupport
