/*
 * Turns facts about the device and the declared orientations into a launch image name and a count
 * of quarter turns, keeping no state. DeclaredOrientations comes first: its result is never empty,
 * which LaunchImageName relies on. The answer of IsRotatingSplash then decides whether
 * OrientationsForSplash narrows that set and whether the name carries an orientation.
 */
#include "Classes/UI/SplashScreenRules.h"

#include <algorithm>
#include <vector>

#include "Classes/VersionCompare.h"

// The bits are those of UIKit's interface orientation mask; all four together give 30.
int SplashOrientations::Mask() const
{
    return (portrait ? 2 : 0) | (upsideDown ? 4 : 0) | (landscapeRight ? 8 : 0) | (landscapeLeft ? 16 : 0);
}

SplashOrientations DeclaredOrientations(const std::optional<uikit::PropertyValue>& value)
{
    SplashOrientations declared;
    if (value && std::holds_alternative<std::vector<std::string>>(*value))
    {
        const std::vector<std::string>& names = std::get<std::vector<std::string>>(*value);
        auto has = [&names](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
        declared.portrait = has("UIInterfaceOrientationPortrait");
        declared.upsideDown = has("UIInterfaceOrientationPortraitUpsideDown");
        declared.landscapeRight = has("UIInterfaceOrientationLandscapeRight");
        declared.landscapeLeft = has("UIInterfaceOrientationLandscapeLeft");
    }
    // Also reached when the array holds none of the four names.
    if (declared.Mask() == 0)
        declared = SplashOrientations{true, true, true, true};
    return declared;
}

bool IsRotatingSplash(const SplashDevice& device)
{
    return device.isTablet || device.height == 736.0 || device.width == 736.0;
}

SplashOrientations OrientationsForSplash(SplashOrientations declared, bool rotating)
{
    if (!rotating && declared.PortraitAny())
    {
        declared.landscapeRight = false;
        declared.landscapeLeft = false;
    }
    return declared;
}

// A phone 568 points high at scale 2 on system 7.0 gives "LaunchImage-700-568h@2x"; a tablet at
// scale 2 there, turned to 3 with landscape declared, gives "LaunchImage-700-Landscape@2x~ipad".
std::string LaunchImageName(const SplashDevice& device, bool rotating, const SplashOrientations& declared,
                            int engineOrientation)
{
    std::string orientation;
    if (rotating)
    {
        const bool portraitWanted = engineOrientation == 1 || engineOrientation == 2;
        const bool landscapeWanted = engineOrientation == 3 || engineOrientation == 4;
        // An orientation that is not declared falls back to a declared one, portrait first.
        if (portraitWanted && declared.PortraitAny())
            orientation = "-Portrait";
        else if (landscapeWanted && declared.LandscapeAny())
            orientation = "-Landscape";
        else
            orientation = declared.PortraitAny() ? "-Portrait" : "-Landscape";
    }
    std::string system = IsVersionAtLeast(device.systemVersion, "7.0") ? "-700" : "";
    if (device.isTablet)
    {
        const double scale = std::min(device.scale, 2.0);
        return "LaunchImage" + system + orientation + (scale <= 1.0 ? "" : "@2x") + "~ipad";
    }
    const double scale = std::min(device.scale, 3.0);
    std::string scaleSuffix = scale <= 1.0 ? "" : scale <= 2.0 ? "@2x" : "@3x";
    std::string size;
    // Either side may be the long one, as the bounds can come turned.
    if (device.height == 568.0 || device.width == 568.0)
        size = "-568h";
    else if (device.height == 667.0 || device.width == 667.0)
    {
        size = "-667h";
        // Replaces what the system version gave; the 736 size does the same.
        system = "-800";
        if (scale > 2.0)
            scaleSuffix = "@2x";
    }
    else if (device.height == 736.0 || device.width == 736.0)
    {
        size = "-736h";
        system = "-800";
    }
    return "LaunchImage" + system + orientation + size + scaleSuffix;
}

int QuarterTurnsForOrientation(int engineOrientation)
{
    switch (engineOrientation)
    {
    case 2: return 2;
    case 3: return 1;
    case 4: return 3;
    default: return 0;
    }
}

int SplashQuarterTurns(int controllerOrientation, int wantedOrientation, bool systemVersionAtLeast80)
{
    if (!systemVersionAtLeast80)
        return QuarterTurnsForOrientation(wantedOrientation);
    // Adding 4 keeps the difference from going negative: wanted 1 with the controller at 3 gives
    // (0 - 1 + 4) % 4 = 3.
    return (QuarterTurnsForOrientation(wantedOrientation) - QuarterTurnsForOrientation(controllerOrientation) + 4) % 4;
}
