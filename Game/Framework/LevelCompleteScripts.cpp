/*
 * Collects the managed class objects of the level-complete screen and its helpers into one list
 * for the game's registration.
 */
#include "Game/Framework/LevelCompleteScripts.h"

#include "Game/Menus/FloatAboveCheck.h"
#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/Menus/LevelNameCaption.h"
#include "Game/Menus/ResultsSignControl.h"
#include "Game/Menus/RewardCountdownLabel.h"
#include "Game/Menus/StarRevealEffect.h"
#include "Game/Menus/TimedRewardPanel.h"
#include "Game/Menus/VideoOfferButton.h"
#include "Game/Services/AltMaterialSet.h"
#include "Game/Services/TimedRewardManager.h"

// Stands in the global namespace, as its header declares it, so the using directive is kept inside
// the body. A further class needs both the header that declares it above and its StaticClass()
// entry in this list.
std::vector<managed::Class*> LevelCompleteClasses()
{
    using namespace Game;
    return {
        StarRewardThreshold::StaticClass(),
        StarRewardGroup::StaticClass(),
        LevelCompleteScreen::StaticClass(),
        LevelNameCaption::StaticClass(),
        ResultsSignControl::StaticClass(),
        FloatAboveCheck::StaticClass(),
        TimedRewardPanel::StaticClass(),
        VideoOfferButton::StaticClass(),
        RewardCountdownLabel::StaticClass(),
        StarRevealEffect::StaticClass(),
        AltMaterialSet::StaticClass(),
        TimedRewardManager::StaticClass(),
    };
}
