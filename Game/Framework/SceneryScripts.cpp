/*
 * Gives the registration code one list of class objects, so that code needs none of the scenery
 * headers itself. SceneryClasses asks each listed type for its managed::Class and returns the
 * pointers together; it keeps no state between calls. The includes below are there to name the
 * types in that list, so a new scenery class needs both its include and its entry.
 */
#include "Game/Framework/SceneryScripts.h"

#include "Game/Contraption/LevelObjects/AtlasQuad.h"
#include "Game/Contraption/LevelObjects/FrameSequenceEntry.h"
#include "Game/Contraption/LevelObjects/FrameSequenceFrame.h"
#include "Game/Contraption/LevelObjects/FrameSequencePlayer.h"
#include "Game/Contraption/LevelObjects/GridQuad.h"
#include "Game/Contraption/LevelObjects/ParallaxLayerObject.h"
#include "Game/Contraption/LevelObjects/ParallaxLayers.h"
#include "Game/Levels/Bobbing.h"
#include "Game/Levels/EffectPlayer.h"
#include "Game/Levels/FadeFromBlack.h"
#include "Game/Levels/PrefabReplacer.h"
#include "Game/Levels/PrefabSpawner.h"
#include "Game/Levels/RandomAnimationPlayer.h"
#include "Game/Levels/RealtimeSpinner.h"
#include "Game/Levels/RenderQueueSetter.h"
#include "Game/Levels/SortingLayerSetter.h"
#include "Game/Services/TransformSnapshot.h"
#include "Game/Contraption/Pilot.h"
#include "Game/Utility/AchievementZone.h"
#include "Game/Utility/BackgroundSpawner.h"
#include "Game/Utility/ChildTemplateLayout.h"
#include "Game/Utility/MeshCombiner.h"
#include "Game/Utility/PartGroupTrigger.h"
#include "Game/Utility/PrefabListInstancer.h"
#include "Game/Utility/SwitchHingeFlap.h"
#include "Game/Utility/DestroyWhenSilent.h"
#include "Game/Utility/HorizontalDrifter.h"
#include "Game/Utility/HoverMotion.h"
#include "Game/Utility/LocalHorizontalDrifter.h"
#include "Game/Utility/ZoneConeMesh.h"
#include "Game/Utility/ZoneDiscMesh.h"
#include "Game/Utility/ZoneTriggerRelay.h"
#include "Game/Utility/ZoneVisualBatcher.h"

// The vector is built anew at each call and belongs to the caller; the class objects behind its
// raw pointers do not.
std::vector<managed::Class*> SceneryClasses()
{
    using namespace Game;
    // ParallaxLayerObject is the one entry asked for through managed::ClassOf; the others answer
    // through their own StaticClass, and both kinds end up as the same pointer type. Nothing here
    // checks the list for gaps: a type left out still compiles and is simply not handed over.
    return {
        ZoneDiscMesh::StaticClass(),
        ZoneConeMesh::StaticClass(),
        ZoneTriggerRelay::StaticClass(),
        ZoneVisualBatcher::StaticClass(),
        AtlasQuad::StaticClass(),
        GridQuad::StaticClass(),
        managed::ClassOf<ParallaxLayerObject>(),
        ParallaxLayers::StaticClass(),
        FrameSequenceEntry::StaticClass(),
        FrameSequenceFrame::StaticClass(),
        FrameSequencePlayer::StaticClass(),
        TransformSnapshot::StaticClass(),
        BackgroundSpawner::StaticClass(),
        HorizontalDrifter::StaticClass(),
        LocalHorizontalDrifter::StaticClass(),
        HoverMotion::StaticClass(),
        DestroyWhenSilent::StaticClass(),
        Pilot::StaticClass(),
        PartGroupTrigger::StaticClass(),
        AchievementZone::StaticClass(),
        SwitchHingeFlap::StaticClass(),
        ChildTemplateLayout::StaticClass(),
        PrefabListInstancer::StaticClass(),
        MeshCombiner::StaticClass(),
        PrefabSpawner::StaticClass(),
        FadeFromBlack::StaticClass(),
        EffectPlayer::StaticClass(),
        RandomAnimationPlayer::StaticClass(),
        PrefabReplacer::StaticClass(),
        RealtimeSpinner::StaticClass(),
        Bobbing::StaticClass(),
        RenderQueueSetter::StaticClass(),
        SortingLayerSetter::StaticClass(),
    };
}
