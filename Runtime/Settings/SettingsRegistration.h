#pragma once
// The settings managers' entry in the program's class list: build, time,
// player, quality and lightmap settings. After the class registration the
// engine calls GetManagerContext().InitializeClassIDs().

void RegisterSettingsClasses();
