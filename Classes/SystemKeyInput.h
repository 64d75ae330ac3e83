#pragma once
// The system keys of the platform (the back key, Return) as the engine's keys: Escape (code 27)
// and Return (code 13) of the input manager, which the game's back-key handlers poll; the back key
// goes to the game only when no screen of the platform's over it takes it, and neither key while a
// modal view shows over it. Main thread; nothing happens before the input manager exists.

#include "Platform/UIKit/Backend.h"

void ReportSystemKey(uikit::SystemKey key, bool pressed);
