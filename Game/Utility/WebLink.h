#pragma once
// WebLink: opening a web page through the system's URL opener. Only http and https addresses are
// passed on; any other scheme (or none) is refused with a log line, since a link may come from
// outside the game and another scheme would start whatever handles it.
#include "Platform/Managed/String.h"

namespace Game
{
class WebLink final : public managed::Object
{
    MANAGED_CLASS(WebLink, managed::Object)
public:
    // True when the address was handed to the opener.
    static bool Open(managed::Ref<managed::String> url);
    static bool IsWebAddress(const managed::Ref<managed::String>& url);
};
}  // namespace Game
