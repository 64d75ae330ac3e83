#pragma once
// SensorSecretBox: a part box hidden in a level, found only by a part's sensor. Declared here so
// that the magnet can leave it alone; its members come with its own work.
#include "Game/Levels/PartBox.h"

namespace Game
{
class SensorSecretBox : public PartBox
{
    MANAGED_CLASS(SensorSecretBox, PartBox)
};
}  // namespace Game
