#pragma once
// RollingSoundPart: a part with high drag whose scrape loop follows its speed while it touches the
// ground. It counts as structural; its impacts use the rolling parts' own sound list.
#include "Game/Contraption/PartBase.h"

namespace Game
{
class RollingSoundPart : public PartBase
{
    MANAGED_CLASS(RollingSoundPart, PartBase)
public:
    managed::Ref<ZelvoEngine::AudioSource> scrapeSound;
    float targetVolume = 0;

    bool IsStructural() override { return true; }
    void OnContraptionStart() override;
    // Only the scrape loop: the part base's per-frame step is not run.
    void UpdatePart() override { OnPartUpdate(); }
    void OnPartUpdate() override;
};
}  // namespace Game
