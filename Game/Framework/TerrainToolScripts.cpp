/*
 * Gathers the runtime class objects of the terrain generators, their presets, and the shape and
 * mesh types into one list that a caller can register. The headers included here are needed for
 * the class lookups in that list, so a new tool needs both its include and an entry.
 */
#include "Game/Framework/TerrainToolScripts.h"

#include "Game/Levels/CurveInterpolation.h"
#include "Game/Levels/FractalNoise.h"
#include "Game/Levels/MidpointDisplacement.h"
#include "Game/Levels/PeakProfile.h"
#include "Game/Levels/Terrain2DGenerator.h"
#include "Game/Levels/TerrainColliderSetup.h"
#include "Game/Levels/TerrainPresetTable.h"
#include "Game/Levels/StaticMeshBatcher.h"
#include "Game/Levels/TerrainStamp.h"
#include "Game/Utility/ShapeGeometry.h"
#include "Game/Utility/ShapeMesh.h"
#include "Game/Utility/ShapePathFollower.h"

// Builds a new vector on each call, so the caller owns the result and may change it without
// affecting later calls. The pointers are plain, non-owning ones.
std::vector<managed::Class*> TerrainToolClasses()
{
    using namespace Game;
    // ShapePlane and MeshObjects are looked up through managed::ClassOf, the other entries through
    // their own StaticClass.
    return {
        TerrainPreset::StaticClass(),
        NoisePreset::StaticClass(),
        DisplacementPreset::StaticClass(),
        PeakPreset::StaticClass(),
        SlopeWalkPreset::StaticClass(),
        TerrainPresetTable::StaticClass(),
        Terrain2DGenerator::StaticClass(),
        NoiseOctave::StaticClass(),
        FractalNoise::StaticClass(),
        MidpointDisplacement::StaticClass(),
        PeakProfile::StaticClass(),
        CurveInterpolation::StaticClass(),
        TerrainColliderSetup::StaticClass(),
        TerrainStamp::StaticClass(),
        managed::ClassOf<ShapePlane>(),
        ShapePoint::StaticClass(),
        ShapePointList::StaticClass(),
        ShapePath::StaticClass(),
        ShapePathFollower::StaticClass(),
        ShapeGeometry::StaticClass(),
        managed::ClassOf<MeshObjects>(),
        ShapeMeshBuilder::StaticClass(),
        ShapeMesh::StaticClass(),
        StaticMeshBatcher::StaticClass(),
        KeepAfterBatching::StaticClass(),
    };
}
