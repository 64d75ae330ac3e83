#pragma once
// The reverb preset table shared by the reverb zone and the reverb filter: row 0 is "off", rows 1 to
// 26 the standard environments in their standard order (generic, padded cell, room, bathroom,
// living room, stone room, auditorium, concert hall, cave, arena, hangar, carpeted hallway,
// hallway, stone corridor, alley, forest, city, mountains, quarry, plain, parking lot, sewer pipe,
// underwater, drugged, dizzy, psychotic). Where the rows come from: Platform/Audio/README.md.

#include "Platform/Audio/AudioKitTypes.h"

constexpr int kReverbPresetCount = 27;
// Presets up to this index are rows of the table; above it an owner's own values.
constexpr int kLastReverbPreset = kReverbPresetCount - 1;

// Row `preset`, 0..26; out-of-range indices give row 0.
const audiokit::ReverbProperties& GetReverbPreset(int preset);
