#pragma once
// The effect units of a game object's filters, in component order: built-in filters give theirs
// (made when missing); script components whose script reads audio give their custom filter's (made
// while the object is active). Components without a unit are skipped.

#include <vector>

#include "Platform/Audio/AudioKitTypes.h"

class GameObject;

std::vector<audiokit::DSP> CollectFilterUnits(GameObject* object);
// Gives back the units of the object's built-in filters and, with `customToo`, destroys the custom
// filters of its script components (the audio system closes).
void ReleaseFilterUnits(GameObject* object, bool customToo);
