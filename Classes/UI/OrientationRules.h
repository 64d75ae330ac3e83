#pragma once
// The orientation arithmetic of the views: interface orientations (UIKit's
// numbering) against the engine's (1 portrait, 2 upside down, 3 landscape
// left = the interface's landscape right, 4 landscape right, 5 auto-rotation),
// the auto-rotation bits (1, 2, 4, 8) and the interface masks (2, 4, 8, 16).

#include <optional>
#include <string>

#include "Platform/UIKit/PropertyList.h"

struct EngineOrientation
{
    int orientation;
    int bit;
};

// 1..4 keep their number with bit 1 << (n - 1); anything else is portrait.
EngineOrientation ConvertToEngineOrientation(int interfaceOrientation);
// 1..4 keep their number; anything else is portrait.
int ToInterfaceOrientation(int engineOrientation);

// The interface mask for the engine's request and its allowed auto-rotation bits.
int SupportedOrientationsForRequest(int requested, int allowedBits);
// Whether the interface may turn to the orientation for that request.
bool ShouldAutorotateForRequest(int requested, int allowedBits, int interfaceOrientation);

// "UIStatusBarHidden": true when missing.
bool StatusBarHiddenFromInfo(const std::optional<uikit::PropertyValue>& value);
// "UIStatusBarStyle": 1 for the two black styles, else 0.
int StatusBarStyleFromInfo(const std::optional<uikit::PropertyValue>& value);
