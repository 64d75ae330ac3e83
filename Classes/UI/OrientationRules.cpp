#include "Classes/UI/OrientationRules.h"

EngineOrientation ConvertToEngineOrientation(int interfaceOrientation)
{
    if (interfaceOrientation >= 1 && interfaceOrientation <= 4)
        return EngineOrientation{interfaceOrientation, 1 << (interfaceOrientation - 1)};
    return EngineOrientation{1, 1};
}

int ToInterfaceOrientation(int engineOrientation)
{
    return engineOrientation >= 1 && engineOrientation <= 4 ? engineOrientation : 1;
}

int SupportedOrientationsForRequest(int requested, int allowedBits)
{
    if (requested == 5)
    {
        int mask = 0;
        for (int orientation = 1; orientation <= 4; ++orientation)
            if (allowedBits & (1 << (orientation - 1)))
                mask |= 1 << orientation;
        return mask;
    }
    if (requested >= 1 && requested <= 4)
        return 1 << requested;
    return 2;
}

bool ShouldAutorotateForRequest(int requested, int allowedBits, int interfaceOrientation)
{
    const EngineOrientation engine = ConvertToEngineOrientation(interfaceOrientation);
    if (requested == 5)
        return (allowedBits & engine.bit) != 0;
    return requested == engine.orientation;
}

bool StatusBarHiddenFromInfo(const std::optional<uikit::PropertyValue>& value)
{
    if (!value)
        return true;
    if (std::holds_alternative<bool>(*value))
        return std::get<bool>(*value);
    if (std::holds_alternative<int64_t>(*value))
        return std::get<int64_t>(*value) != 0;
    if (std::holds_alternative<std::string>(*value))
    {
        const std::string& text = std::get<std::string>(*value);
        return text == "YES" || text == "true" || text == "1";
    }
    return false;
}

int StatusBarStyleFromInfo(const std::optional<uikit::PropertyValue>& value)
{
    if (!value || !std::holds_alternative<std::string>(*value))
        return 0;
    const std::string& style = std::get<std::string>(*value);
    return style == "UIStatusBarStyleBlackOpaque" || style == "UIStatusBarStyleBlackTranslucent" ? 1 : 0;
}
