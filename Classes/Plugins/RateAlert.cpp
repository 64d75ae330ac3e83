/*
 * Shows a two-button box through the application's backend and sends the pressed button's index to
 * the receiver; without an application it returns and sends nothing.
 */
#include "Classes/Plugins/RateAlert.h"

#include <string>
#include <vector>

#include "Classes/NativeMessageQueue.h"
#include "Classes/Plugins/PluginSupport.h"
#include "Platform/UIKit/Application.h"

void ShowRateAlert(const char* title, const char* message, const char* actionButton, const char* cancelButton,
                   const char* receiverObject)
{
    using pluginsupport::Text;
    uikit::Application* application = uikit::Application::Shared();
    if (application == nullptr)
        return;
    // Each alert answers to the receiver its own call names.
    const std::string receiver = Text(receiverObject);
    // The order of the labels sets the indexes the receiver gets: cancel is 0, the action 1.
    const int button = application->GetBackend().ShowMessageBox(Text(title), Text(message),
                                                                {Text(cancelButton), Text(actionButton)});
    if (button == 0 || button == 1)
        SendMessage(receiver.c_str(), "OnButtonPressed", std::to_string(button).c_str());
}
