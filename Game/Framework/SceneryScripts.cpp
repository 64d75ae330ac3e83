#include "Game/Framework/SceneryScripts.h"

#include "Game/Utility/ZoneConeMesh.h"
#include "Game/Utility/ZoneDiscMesh.h"
#include "Game/Utility/ZoneTriggerRelay.h"
#include "Game/Utility/ZoneVisualBatcher.h"

std::vector<managed::Class*> SceneryClasses()
{
    using namespace Game;
    return {
        ZoneDiscMesh::StaticClass(),
        ZoneConeMesh::StaticClass(),
        ZoneTriggerRelay::StaticClass(),
        ZoneVisualBatcher::StaticClass(),
    };
}
