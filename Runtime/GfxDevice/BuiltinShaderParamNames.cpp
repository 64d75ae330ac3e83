/*
 * Maps built-in parameter names to indices and back. Five constant arrays hold the names, and a
 * name's position in its array is its index, so index to name is a plain bounds-checked read. For
 * name to index, the arrays and some alias spellings are copied into five tables sorted by name,
 * which are searched by bisection. The first find builds the tables under a mutex and publishes
 * them through an atomic pointer; later finds read that pointer without locking until the tables
 * are freed.
 */
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"

namespace builtinparamnames
{
// Index 0 here becomes entry 15 in BuiltinProgramParams.
const char* const kObjectVectorNames[] = {
    "zelvo_Scale", // 0
};
// Both spellings are entries of their own, so "gray" gives 3 and "grey" gives 4.
const char* const kTextureNames[] = {
    "white", // 0
    "black", // 1
    "red", // 2
    "gray", // 3
    "grey", // 4
    "grayscaleRamp", // 5
    "greyscaleRamp", // 6
    "bump", // 7
    "lightmap", // 8
    "zelvo_Lightmap", // 9
    "zelvo_LightmapInd", // 10
    "zelvo_LightmapThird", // 11
    "_DitherMaskLOD", // 12
    "zelvo_RandomRotation16", // 13
};
// The order is tied to the kBuiltinMatrix constants in the header: "zelvo_MatrixVP" has to stay at
// 2 to agree with kBuiltinMatrixViewProjection. AddMatrixAliases also relies on the shadow
// matrices staying at 5 to 8.
const char* const kMatrixNames[] = {
    "zelvo_MatrixV", // 0
    "glstate_matrix_projection", // 1
    "zelvo_MatrixVP", // 2
    "_WorldToCamera", // 3
    "_CameraToWorld", // 4
    "_World2Shadow", // 5
    "_World2Shadow1", // 6
    "_World2Shadow2", // 7
    "_World2Shadow3", // 8
    "zelvo_LightmapMatrix", // 9
    "_Projector", // 10
    "_ProjectorDistance", // 11
    "_ProjectorClip", // 12
    "_GUIClipTextureMatrix", // 13
    "_LightMatrix0", // 14
};
// A position here is also the entry number that BuiltinProgramParams::AddStateMatrix fills, so
// "_Object2World" is stored in entry 2.
const char* const kStateMatrixNames[] = {
    "glstate_matrix_mvp", // 0
    "glstate_matrix_modelview0", // 1
    "_Object2World", // 2
    "_World2Object", // 3
    "glstate_matrix_transpose_modelview0", // 4
    "glstate_matrix_invtrans_modelview0", // 5
    "glstate_matrix_texture0", // 6
    "glstate_matrix_texture1", // 7
    "glstate_matrix_texture2", // 8
    "glstate_matrix_texture3", // 9
    "glstate_matrix_texture4", // 10
    "glstate_matrix_texture5", // 11
    "glstate_matrix_texture6", // 12
    "glstate_matrix_texture7", // 13
    "_glesNormalMatrix", // 14
};
// The header names some of these positions as constants, for example 8 for the first light
// position, 63 for "_Time" and 79 for the first clip plane. A name inserted in the middle shifts
// all those after it, and the constants must move with them. The size checks further down catch a
// wrong count but not a wrong order. Each light kind takes eight consecutive places, so light N is
// the first index plus N.
const char* const kVectorNames[] = {
    "zelvo_LightColor0", // 0
    "zelvo_LightColor1", // 1
    "zelvo_LightColor2", // 2
    "zelvo_LightColor3", // 3
    "zelvo_LightColor4", // 4
    "zelvo_LightColor5", // 5
    "zelvo_LightColor6", // 6
    "zelvo_LightColor7", // 7
    "zelvo_LightPosition0", // 8
    "zelvo_LightPosition1", // 9
    "zelvo_LightPosition2", // 10
    "zelvo_LightPosition3", // 11
    "zelvo_LightPosition4", // 12
    "zelvo_LightPosition5", // 13
    "zelvo_LightPosition6", // 14
    "zelvo_LightPosition7", // 15
    "zelvo_SpotDirection0", // 16
    "zelvo_SpotDirection1", // 17
    "zelvo_SpotDirection2", // 18
    "zelvo_SpotDirection3", // 19
    "zelvo_SpotDirection4", // 20
    "zelvo_SpotDirection5", // 21
    "zelvo_SpotDirection6", // 22
    "zelvo_SpotDirection7", // 23
    "zelvo_LightAtten0", // 24
    "zelvo_LightAtten1", // 25
    "zelvo_LightAtten2", // 26
    "zelvo_LightAtten3", // 27
    "zelvo_LightAtten4", // 28
    "zelvo_LightAtten5", // 29
    "zelvo_LightAtten6", // 30
    "zelvo_LightAtten7", // 31
    "glstate_lightmodel_ambient", // 32
    "_WorldSpaceLightPos0", // 33
    "_LightColor0", // 34
    "_WorldSpaceCameraPos", // 35
    "_ProjectionParams", // 36
    "_ScreenParams", // 37
    "_ZBufferParams", // 38
    "_LightPositionRange", // 39
    "zelvo_Ambient", // 40
    "zelvo_LightmapFade", // 41
    "_ShadowOffsets0", // 42
    "_ShadowOffsets1", // 43
    "_ShadowOffsets2", // 44
    "_ShadowOffsets3", // 45
    "_LightShadowData", // 46
    "zelvo_LightShadowBias", // 47
    "_LightSplitsNear", // 48
    "_LightSplitsFar", // 49
    "zelvo_ShadowSplitSpheres0", // 50
    "zelvo_ShadowSplitSpheres1", // 51
    "zelvo_ShadowSplitSpheres2", // 52
    "zelvo_ShadowSplitSpheres3", // 53
    "zelvo_ShadowSplitSqRadii", // 54
    "zelvo_ShadowFadeCenterAndType", // 55
    "zelvo_SHAr", // 56
    "zelvo_SHAg", // 57
    "zelvo_SHAb", // 58
    "zelvo_SHBr", // 59
    "zelvo_SHBg", // 60
    "zelvo_SHBb", // 61
    "zelvo_SHC", // 62
    "_Time", // 63
    "_SinTime", // 64
    "_CosTime", // 65
    "_PiTime", // 66
    "zelvo_DeltaTime", // 67
    "zelvo_4LightPosX0", // 68
    "zelvo_4LightPosY0", // 69
    "zelvo_4LightPosZ0", // 70
    "zelvo_4LightAtten0", // 71
    "zelvo_LightmapST", // 72
    "zelvo_FogStart", // 73
    "zelvo_FogEnd", // 74
    "zelvo_FogDensity", // 75
    "zelvo_FogColor", // 76
    "zelvo_ColorSpaceGrey", // 77
    "zelvo_NPOTScale", // 78
    "zelvo_CameraWorldClipPlanes0", // 79
    "zelvo_CameraWorldClipPlanes1", // 80
    "zelvo_CameraWorldClipPlanes2", // 81
    "zelvo_CameraWorldClipPlanes3", // 82
    "zelvo_CameraWorldClipPlanes4", // 83
    "zelvo_CameraWorldClipPlanes5", // 84
    "white_TexelSize", // 85
    "black_TexelSize", // 86
    "red_TexelSize", // 87
    "gray_TexelSize", // 88
    "grey_TexelSize", // 89
    "grayscaleRamp_TexelSize", // 90
    "greyscaleRamp_TexelSize", // 91
    "bump_TexelSize", // 92
    "lightmap_TexelSize", // 93
    "zelvo_Lightmap_TexelSize", // 94
    "zelvo_LightmapInd_TexelSize", // 95
    "zelvo_LightmapThird_TexelSize", // 96
    "_LightTextureB0_TexelSize", // 97
    "_GUIClipTexture_TexelSize", // 98
    "_DitherMaskLOD_TexelSize", // 99
    "zelvo_RandomRotation16_TexelSize", // 100
    "_glesFFColor", // 101
    "_glesTextureEnvColor0", // 102
    "_glesTextureEnvColor1", // 103
    "_glesTextureEnvColor2", // 104
    "_glesTextureEnvColor3", // 105
    "_glesTextureEnvColor4", // 106
    "_glesTextureEnvColor5", // 107
    "_glesTextureEnvColor6", // 108
    "_glesTextureEnvColor7", // 109
    "_glesFrontMaterial.emission", // 110
    "_glesFrontMaterial.ambient", // 111
    "_glesFrontMaterial.diffuse", // 112
    "_glesFrontMaterial.specular", // 113
    "_glesFrontMaterial.shininess", // 114
    "_glesAlphaTestReference", // 115
    "_glesFogColor", // 116
    "_glesFogParams", // 117
};

// One row of a lookup table. The name is a borrowed pointer to a string literal, which lives as
// long as the program, so rows can be moved by sorting without copying text. Several rows may
// carry the same index when a parameter has aliases.
struct NameAndIndex
{
    const char* name;
    int index;
};

typedef std::vector<NameAndIndex, LabelledStlAllocator<NameAndIndex, kMemShader>> NameTable;

// One table per group, because indices start at 0 in each group and a bare index does not tell
// which group it came from.
struct LookupTables
{
    NameTable stateMatrices;
    NameTable objectVectors;
    NameTable vectors;
    NameTable matrices;
    NameTable textures;
};

// Null while no tables exist. Otherwise it points to tables that are complete and sorted, which
// are not modified after they are published, so readers need no lock.
std::atomic<LookupTables*> g_Lookup{nullptr};
// Serialises building and freeing. Lookups take it only when they find no tables.
std::mutex g_LookupMutex;

// Backs the five name getters. With a count of 15, indices 0 to 14 give a name, while -1 and 15
// give the empty string and never null.
const char* NameAt(const char* const* names, int count, int index)
{
    if (index < 0 || index >= count)
        return "";
    return names[index];
}

// Appends the names with their array positions as indices. The order in the table does not matter
// yet, since sorting comes later and the index travels with its name.
void AddGroup(NameTable& table, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        table.push_back(NameAndIndex{names[i], i});
}

// Lets the fixed-function style light names find the same vectors as the engine's names. Only
// lights 0 to 3 have such aliases, although the vectors cover eight lights.
// "glstate_light2_position" is kind 1, light 2, which gives 8 + 2 = 10, the index of
// "zelvo_LightPosition2".
void AddVectorAliases(NameTable& table)
{
    // "glstate_lightN_kind" is light N of the engine's own per-light vectors.
    static const char* const kLightAliases[][4] = {
        {"glstate_light0_diffuse", "glstate_light1_diffuse", "glstate_light2_diffuse", "glstate_light3_diffuse"},
        {"glstate_light0_position", "glstate_light1_position", "glstate_light2_position", "glstate_light3_position"},
        {"glstate_light0_attenuation", "glstate_light1_attenuation", "glstate_light2_attenuation",
         "glstate_light3_attenuation"},
        {"glstate_light0_spotDirection", "glstate_light1_spotDirection", "glstate_light2_spotDirection",
         "glstate_light3_spotDirection"},
    };
    // Parallel to the rows of kLightAliases: diffuse, position, attenuation, spot direction.
    // Attenuation (24) comes before spot direction (16) here, so the values are not in ascending
    // order.
    static const int kFirstIndex[4] = {kBuiltinVectorLightColor0, kBuiltinVectorLightPosition0,
                                       kBuiltinVectorLightAtten0, kBuiltinVectorSpotDirection0};
    for (int kind = 0; kind < 4; ++kind)
    {
        for (int light = 0; light < 4; ++light)
            table.push_back(NameAndIndex{kLightAliases[kind][light], kFirstIndex[kind] + light});
    }
}

// Second spellings of the shadow matrices. The forms without a number and with 0 both mean
// "_World2Shadow" at index 5, so the numbered ones run one behind the index: "zelvo_World2Shadow3"
// is 5 + 3 = 8.
void AddMatrixAliases(NameTable& table)
{
    table.push_back(NameAndIndex{"zelvo_World2Shadow", 5});
    table.push_back(NameAndIndex{"zelvo_World2Shadow0", 5});
    table.push_back(NameAndIndex{"zelvo_World2Shadow1", 6});
    table.push_back(NameAndIndex{"zelvo_World2Shadow2", 7});
    table.push_back(NameAndIndex{"zelvo_World2Shadow3", 8});
}

// Orders by strcmp, the same comparison FindBuiltinName searches with. The two must agree, or the
// binary search would miss names that are present.
void SortByName(NameTable& table)
{
    std::sort(table.begin(), table.end(),
              [](const NameAndIndex& a, const NameAndIndex& b) { return std::strcmp(a.name, b.name) < 0; });
}

// Fills each table completely, aliases included, before sorting it; a row appended after the sort
// would break the search. The result is not visible to other threads until the caller stores it in
// g_Lookup.
LookupTables* CreateLookupTables()
{
    LookupTables* tables = NewObject<LookupTables>(kMemShader);
    AddGroup(tables->stateMatrices, kStateMatrixNames, kBuiltinStateMatrixParamCount);
    AddGroup(tables->objectVectors, kObjectVectorNames, kBuiltinObjectVectorParamCount);
    AddGroup(tables->vectors, kVectorNames, kBuiltinVectorParamCount);
    AddVectorAliases(tables->vectors);
    AddGroup(tables->matrices, kMatrixNames, kBuiltinMatrixParamCount);
    AddMatrixAliases(tables->matrices);
    AddGroup(tables->textures, kTextureNames, kBuiltinTexturePropertyCount);
    SortByName(tables->stateMatrices);
    SortByName(tables->objectVectors);
    SortByName(tables->vectors);
    SortByName(tables->matrices);
    SortByName(tables->textures);
    return tables;
}

// The usual path is one atomic load. The acquire pairs with the release store in
// BuildBuiltinShaderParamLookup, so a thread that sees the pointer also sees the filled tables.
// The pointer is loaded again after a build because another thread may have been the one to store
// it. The reference is valid until FreeBuiltinShaderParamLookup runs.
const LookupTables& GetLookupTables()
{
    LookupTables* tables = g_Lookup.load(std::memory_order_acquire);
    if (tables == nullptr)
    {
        BuildBuiltinShaderParamLookup();
        tables = g_Lookup.load(std::memory_order_acquire);
    }
    return *tables;
}

// A null name counts as not found. The callers fetch the table first, so even that call builds the
// tables when they are absent.
bool FindBuiltinName(const NameTable& table, const char* name, int& outIndex)
{
    if (name == nullptr)
        return false;
    // The tables are sorted by name: the render loops look names up for every pass they set up.
    const auto found = std::lower_bound(table.begin(), table.end(), name, [](const NameAndIndex& entry, const char* key)
                                        { return std::strcmp(entry.name, key) < 0; });
    // The search yields the first name not less than the key, which need not be equal to it.
    // Looking up "_Object" among the state matrices stops at "_Object2World", and this comparison
    // turns that into a miss. The end check has to come first, as there is no row to read there.
    if (found == table.end() || std::strcmp(found->name, name) != 0)
        return false;
    outIndex = found->index;
    return true;
}
} // namespace builtinparamnames

using namespace builtinparamnames;

// The arrays take their size from their contents, while AddGroup and NameAt trust the header's
// counts. Adding a name without raising its count, or the reverse, stops the build here instead of
// reading past an array.
static_assert(sizeof(kVectorNames) / sizeof(kVectorNames[0]) == kBuiltinVectorParamCount);
static_assert(sizeof(kMatrixNames) / sizeof(kMatrixNames[0]) == kBuiltinMatrixParamCount);
static_assert(sizeof(kStateMatrixNames) / sizeof(kStateMatrixNames[0]) == kBuiltinStateMatrixParamCount);
static_assert(sizeof(kObjectVectorNames) / sizeof(kObjectVectorNames[0]) == kBuiltinObjectVectorParamCount);
static_assert(sizeof(kTextureNames) / sizeof(kTextureNames[0]) == kBuiltinTexturePropertyCount);

// Yields the array's own spelling, never an alias: the index found for "glstate_light2_position"
// comes back as "zelvo_LightPosition2".
const char* GetBuiltinVectorParamName(int index)
{
    return NameAt(kVectorNames, kBuiltinVectorParamCount, index);
}

const char* GetBuiltinMatrixParamName(int index)
{
    return NameAt(kMatrixNames, kBuiltinMatrixParamCount, index);
}

const char* GetBuiltinStateMatrixParamName(int index)
{
    return NameAt(kStateMatrixNames, kBuiltinStateMatrixParamCount, index);
}

const char* GetBuiltinObjectVectorParamName(int index)
{
    return NameAt(kObjectVectorNames, kBuiltinObjectVectorParamCount, index);
}

const char* GetBuiltinTexturePropertyName(int index)
{
    return NameAt(kTextureNames, kBuiltinTexturePropertyCount, index);
}

// Does nothing when the tables exist. The check is repeated under the lock because several threads
// may have seen null at once, and only the first should build. The relaxed load is enough there,
// since the mutex already orders it after an earlier builder's store.
void BuildBuiltinShaderParamLookup()
{
    std::lock_guard<std::mutex> lock(g_LookupMutex);
    if (g_Lookup.load(std::memory_order_relaxed) != nullptr)
        return;
    // Stored only after the tables are filled and sorted, so readers that skip the lock cannot
    // meet half-built ones.
    g_Lookup.store(CreateLookupTables(), std::memory_order_release);
}

// Clears the pointer before deleting, so later finds build new tables. No lookup may still be
// using the old ones at that time, because readers hold no lock.
void FreeBuiltinShaderParamLookup()
{
    std::lock_guard<std::mutex> lock(g_LookupMutex);
    DeleteObject(g_Lookup.exchange(nullptr, std::memory_order_acq_rel), kMemShader);
}

// Only looks at the pointer and, unlike the finds, does not trigger a build.
bool IsBuiltinShaderParamLookupBuilt()
{
    return g_Lookup.load(std::memory_order_acquire) != nullptr;
}

bool FindBuiltinVectorParam(const char* name, int& outIndex)
{
    return FindBuiltinName(GetLookupTables().vectors, name, outIndex);
}

bool FindBuiltinMatrixParam(const char* name, int& outIndex)
{
    return FindBuiltinName(GetLookupTables().matrices, name, outIndex);
}

bool FindBuiltinStateMatrixParam(const char* name, int& outIndex)
{
    return FindBuiltinName(GetLookupTables().stateMatrices, name, outIndex);
}

bool FindBuiltinObjectVectorParam(const char* name, int& outIndex)
{
    return FindBuiltinName(GetLookupTables().objectVectors, name, outIndex);
}

bool FindBuiltinTextureProperty(const char* name, int& outIndex)
{
    return FindBuiltinName(GetLookupTables().textures, name, outIndex);
}
