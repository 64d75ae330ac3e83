#pragma once
// The splash screen's arithmetic: which orientations the application
// declares, whether the splash turns with the device, the launch image's name
// for the device, screen, scale, system version and orientation, and the
// orientation transforms (in quarter turns, clockwise on the screen). The
// interface-file splash never applies here: there are no interface files.

#include <optional>
#include <string>

#include "Platform/UIKit/PropertyList.h"

struct SplashOrientations
{
    bool portrait = false;
    bool upsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;

    bool PortraitAny() const { return portrait || upsideDown; }
    bool LandscapeAny() const { return landscapeRight || landscapeLeft; }
    // 2 portrait, 4 upside down, 8 landscape right, 16 landscape left.
    int Mask() const;
};

struct SplashDevice
{
    bool isTablet = false;
    // The main screen's bounds in points and its scale.
    double width = 0.0;
    double height = 0.0;
    double scale = 1.0;
    std::string systemVersion;
};

// From "UISupportedInterfaceOrientations"; none declared (or no array) declares all four, as no
// window could take an empty set.
SplashOrientations DeclaredOrientations(const std::optional<uikit::PropertyValue>& value);
// A tablet, or a screen 736 points high or wide.
bool IsRotatingSplash(const SplashDevice& device);
// A splash that does not turn keeps only the portrait orientations when one of them is declared.
SplashOrientations OrientationsForSplash(SplashOrientations declared, bool rotating);
// The launch image's resource name (without ".png") for the engine orientation (1 to 4).
std::string LaunchImageName(const SplashDevice& device, bool rotating, const SplashOrientations& declared,
                            int engineOrientation);

// Quarter turns: 1 none, 2 two, 3 one, 4 three (a quarter turn back); others none.
int QuarterTurnsForOrientation(int engineOrientation);
// From the controller's orientation to the wanted one (system 8.0 on), else the wanted one's own.
int SplashQuarterTurns(int controllerOrientation, int wantedOrientation, bool systemVersionAtLeast80);
