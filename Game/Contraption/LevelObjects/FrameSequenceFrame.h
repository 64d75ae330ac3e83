#pragma once
// FrameSequenceFrame: one frame of a cut-out sequence: its entries and how long it shows.
#include "Game/Contraption/LevelObjects/FrameSequenceEntry.h"
#include "Platform/Managed/List.h"

namespace Game
{
class FrameSequenceFrame final : public managed::Object
{
    MANAGED_CLASS(FrameSequenceFrame, managed::Object)
public:
    managed::Ref<managed::List<managed::Ref<FrameSequenceEntry>>> entries;
    float duration = 0;

    void Construct();
};
}  // namespace Game
