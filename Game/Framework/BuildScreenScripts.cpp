/*
 * Gathers the class objects of the building screen's scripts into one list for the caller to
 * register. Each entry comes from the class's own StaticClass, and the function itself registers
 * nothing.
 */
#include "Game/Framework/BuildScreenScripts.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Menus/BuildHint.h"
#include "Game/Menus/HintPointer.h"
#include "Game/Menus/HintSequence.h"
#include "Game/Menus/HintStep.h"
#include "Game/Menus/PartRotateHint.h"
#include "Game/Menus/SplinePath.h"
#include "Game/MenusTwo/ConfirmDialog.h"
#include "Game/MenusTwo/EpisodeLevels.h"
#include "Game/MenusTwo/GoalRow.h"
#include "Game/MenusTwo/LevelGoalsPanel.h"
#include "Game/MenusTwo/LevelTimerDisplay.h"
#include "Game/MenusTwo/LevelRecord.h"
#include "Game/MenusTwo/PartRequirementComparer.h"
#include "Game/MenusTwo/PartTray.h"
#include "Game/MenusTwo/PartUnlockOffer.h"
#include "Game/Utility/GoalObject.h"
#include "Game/Utility/IItemGridOwner.h"
#include "Game/Utility/ItemGrid.h"
#include "Game/Utility/TrayItem.h"

// Defined outside namespace Game, where it is declared; the using directive inside the body lets
// the entries go unqualified without affecting the rest of the unit. The vector is built anew on
// each call.
std::vector<managed::Class*> BuildScreenClasses()
{
    using namespace Game;
    // Some entries, such as AffordCheck, GoalIconEntry and LevelRecordEntry, have no include of
    // their own name above and arrive through another one, so check the entries before dropping an
    // include that looks unused.
    return {
        IItemGridOwner::StaticClass(),
        TrayItem::StaticClass(),
        ItemGrid::StaticClass(),
        ConfirmDialog::StaticClass(),
        LevelRecordEntry::StaticClass(),
        LevelRecord::StaticClass(),
        EpisodeLevels::StaticClass(),
        PartRequirementComparer::StaticClass(),
        AffordCheck::StaticClass(),
        PartUnlockOffer::StaticClass(),
        PartTray::StaticClass(),
        GoalIconEntry::StaticClass(),
        GoalObject::StaticClass(),
        GoalRow::StaticClass(),
        LevelTimerDisplay::StaticClass(),
        LevelGoalsPanel::StaticClass(),
        HintPointer::StaticClass(),
        HintStep::StaticClass(),
        HintMoveStep::StaticClass(),
        HintWaitStep::StaticClass(),
        HintPressStep::StaticClass(),
        HintReleaseStep::StaticClass(),
        HintHideStep::StaticClass(),
        HintSequence::StaticClass(),
        SplinePath::StaticClass(),
        PartRotateHint::StaticClass(),
        BuildHint::StaticClass(),
    };
}
