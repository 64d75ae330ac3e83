#include "Game/Framework/MainMenuScripts.h"

#include "Game/MenusTwo/SharedRewardPopup.h"

std::vector<managed::Class*> MainMenuClasses()
{
    using namespace Game;
    return {
        SharedRewardPopup::StaticClass(),
    };
}
