/*
 * Registers the indicator target's fields and getters under their managed names and computes the
 * two derived values, the kind's name and the ring's fraction.
 */
#include "Game/Framework/IndicatorTarget.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::IndicatorTarget, Game::kGameImage, "", "IndicatorTarget")
{
    MANAGED_FIELD(kind);
    MANAGED_FIELD(artSwitch);
    MANAGED_FIELD(ringValue);
    MANAGED_FIELD(finished);
    MANAGED_METHOD(get_Kind);
    MANAGED_METHOD(get_KindName);
    MANAGED_METHOD(get_ArtSwitch);
    MANAGED_METHOD(get_RingFraction);
    MANAGED_METHOD(get_IsFinished);
}

namespace Game
{
managed::Ref<managed::String> IndicatorTarget::get_KindName() const
{
    switch (kind)
    {
    case Item: return managed::String::FromUtf8("Item");
    case Part: return managed::String::FromUtf8("Part");
    default: return managed::String::FromUtf8("Goal");
    }
}

// A ring value of 2.5 gives 1 and 1.25 gives about 0.59; larger values go above 1, and negative
// ones give NaN.
float IndicatorTarget::get_RingFraction() const { return std::pow(ringValue / 2.5f, 0.75f); }
}  // namespace Game
