#pragma once
// A push button that stands for one network of the social service manager.

#include <string>

#include "Platform/UIKit/Button.h"

namespace svc {

class ServiceButton : public uikit::Button
{
public:
    explicit ServiceButton(uikit::Rect frame = uikit::Rect()) : Button(frame) {}

    // The name the network's service is registered under.
    std::string serviceName;
};

}
