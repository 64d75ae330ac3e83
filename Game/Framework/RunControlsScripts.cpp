/*
 * Supplies the class descriptors of the in-level controls as a vector built on each call. The list
 * reaches past the boost bar to indicators, the part legend, recording buttons and level overlays.
 * Nothing is created or started here; the caller decides what to do with the descriptors.
 */
#include "Game/Framework/RunControlsScripts.h"

#include "Game/Framework/IndicatorTarget.h"
#include "Game/Levels/OverlayDialog.h"
#include "Game/Menus/Boost4Panel.h"
#include "Game/Menus/BoostBar.h"
#include "Game/Menus/CollectedItemsCounter.h"
#include "Game/Menus/FeatureVisibility.h"
#include "Game/Menus/GoalPointerLine.h"
#include "Game/Menus/LegendOrderComparer.h"
#include "Game/Menus/LevelNotice.h"
#include "Game/Menus/LevelOverlaySpawner.h"
#include "Game/Menus/OffscreenIndicator.h"
#include "Game/Menus/OffscreenIndicatorManager.h"
#include "Game/Menus/PartIndicator.h"
#include "Game/Menus/PartKindButton.h"
#include "Game/Menus/PartLegend.h"
#include "Game/Menus/StateMarker.h"
#include "Game/Menus/RecordButton.h"
#include "Game/Menus/RecordingToggle.h"
#include "Game/Menus/SceneBackNavigator.h"
#include "Game/Menus/StateOverlaySwitcher.h"
#include "Game/Menus/VisibilityListener.h"
#include "Game/MenusTwo/ButtonAnimator.h"
#include "Game/Utility/NamedListLookup.h"

// Takes no arguments and reads no game state, so the result does not depend on a level or scene
// being loaded.
std::vector<managed::Class*> RunControlsClasses()
{
    using namespace Game;
    // The entries go through StaticClass throughout. FeatureConditionContext is the one without a
    // header of its own name, so it depends on another include above. Helpers such as
    // LegendOrderComparer and NamedListLookup need entries of their own, as naming PartLegend adds
    // only PartLegend.
    return {
        NamedListLookup::StaticClass(),
        BoostBar::StaticClass(),
        ButtonAnimator::StaticClass(),
        Boost4Panel::StaticClass(),
        PartKindButton::StaticClass(),
        CollectedItemsCounter::StaticClass(),
        RecordingToggle::StaticClass(),
        StateOverlaySwitcher::StaticClass(),
        GoalPointerLine::StaticClass(),
        OverlayDialog::StaticClass(),
        SceneBackNavigator::StaticClass(),
        FeatureConditionContext::StaticClass(),
        FeatureVisibility::StaticClass(),
        VisibilityListener::StaticClass(),
        RecordButton::StaticClass(),
        LevelOverlaySpawner::StaticClass(),
        LevelNotice::StaticClass(),
        IndicatorTarget::StaticClass(),
        OffscreenIndicator::StaticClass(),
        OffscreenIndicatorManager::StaticClass(),
        PartIndicator::StaticClass(),
        LegendOrderComparer::StaticClass(),
        PartLegend::StaticClass(),
        StateMarker::StaticClass(),
    };
}
