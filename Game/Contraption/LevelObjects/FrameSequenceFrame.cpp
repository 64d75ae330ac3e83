/*
 * Registers a sealed, serializable data type and gives each new frame its own empty entry list, so
 * entries does not start out null.
 */
#include "Game/Contraption/LevelObjects/FrameSequenceFrame.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::FrameSequenceFrame, Game::kGameImage, "", "FrameSequenceFrame")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(entries);
    MANAGED_FIELD(duration);
}

namespace Game
{
void FrameSequenceFrame::Construct() { entries = managed::New<managed::List<managed::Ref<FrameSequenceEntry>>>(); }
}  // namespace Game
