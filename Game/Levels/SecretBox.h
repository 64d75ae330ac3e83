#pragma once
// SecretBox: a part box hidden in a level, found by ordinary contact. Declared here so that the
// magnet can leave it alone; its members come with its own work.
#include "Game/Levels/PartBox.h"

namespace Game
{
class SecretBox : public PartBox
{
    MANAGED_CLASS(SecretBox, PartBox)
};
}  // namespace Game
