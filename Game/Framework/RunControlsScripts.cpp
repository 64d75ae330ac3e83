#include "Game/Framework/RunControlsScripts.h"

#include "Game/Menus/BoostBar.h"
#include "Game/Utility/NamedListLookup.h"

std::vector<managed::Class*> RunControlsClasses()
{
    using namespace Game;
    return {
        NamedListLookup::StaticClass(),
        BoostBar::StaticClass(),
    };
}
