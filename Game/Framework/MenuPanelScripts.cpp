#include "Game/Framework/MenuPanelScripts.h"

#include "Game/Menus/SwitchablePanel.h"
#include "Game/MenusTwo/AnimatedPanel.h"
#include "Game/MenusTwo/ButtonRowMenu.h"
#include "Game/MenusTwo/DrawerPanel.h"
#include "Game/MenusTwo/MenuController.h"
#include "Game/MenusTwo/OptionFanPanel.h"
#include "Game/MenusTwo/SwipePager.h"
#include "Game/MenusTwo/ToggleSwitch.h"
#include "Game/MenusTwo/TransformPose.h"

std::vector<managed::Class*> MenuPanelClasses()
{
    using namespace Game;
    return {
        managed::ClassOf<TransformPose>(),
        AnimatedPanel::StaticClass(),
        OptionFanPanel::StaticClass(),
        MenuController::StaticClass(),
        ButtonRowMenu::StaticClass(),
        DrawerPanel::StaticClass(),
        SwipePager::StaticClass(),
        SwitchablePanel::StaticClass(),
        ToggleSwitch::StaticClass(),
    };
}
