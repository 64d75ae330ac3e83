/*
 * Checks the built-in shader parameter tables from both sides, name to index and index to name,
 * and the records and value block that use those indices. One table of function pointers lets the
 * same loop cover the five groups. Lookups report failure by returning false and leave the
 * caller's index alone, which the tests detect with preset values. The lookup behind them can be
 * freed and is made again by the next search.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/GfxDevice/BuiltinProgramParams.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

namespace builtinshaderparamtests
{
typedef bool (*FindFunction)(const char*, int&);
typedef const char* (*NameFunction)(int);

// One parameter group as the tests see it; index to name and name to index must agree for 0 to
// count - 1.
struct Group
{
    const char* label;
    FindFunction find;
    NameFunction name;
    int count;
};

const Group kGroups[] = {
    {"vector", FindBuiltinVectorParam, GetBuiltinVectorParamName, kBuiltinVectorParamCount},
    {"matrix", FindBuiltinMatrixParam, GetBuiltinMatrixParamName, kBuiltinMatrixParamCount},
    {"state matrix", FindBuiltinStateMatrixParam, GetBuiltinStateMatrixParamName, kBuiltinStateMatrixParamCount},
    {"object vector", FindBuiltinObjectVectorParam, GetBuiltinObjectVectorParamName, kBuiltinObjectVectorParamCount},
    {"texture", FindBuiltinTextureProperty, GetBuiltinTexturePropertyName, kBuiltinTexturePropertyCount},
};

TEST(BuiltinShaderParams, EveryNameIsFoundAtItsOwnIndexAndOnlyInItsGroup)
{
    for (const Group& group : kGroups)
    {
        for (int index = 0; index < group.count; ++index)
        {
            const char* name = group.name(index);
            ASSERT_NE(std::strlen(name), 0u) << group.label << " " << index;
            int found = -1;
            EXPECT_TRUE(group.find(name, found)) << name;
            EXPECT_EQ(found, index) << name;
            // A name must belong to one group, since otherwise the same uniform name could resolve
            // to two kinds of parameter.
            for (const Group& other : kGroups)
            {
                int ignored = -1;
                if (&other != &group)
                {
                    EXPECT_FALSE(other.find(name, ignored)) << name << " also in " << other.label;
                }
            }
        }
        // Indices on either side of the range give an empty string, not null, so callers can
        // compare the result directly.
        EXPECT_STREQ(group.name(group.count), "");
        EXPECT_STREQ(group.name(-1), "");
    }
}

TEST(BuiltinShaderParams, NamesSitAtTheirFixedIndices)
{
    // The indices are pinned by number: inserting a name in the middle of a table would shift
    // those after it and fail here.
    struct Case
    {
        NameFunction name;
        int index;
        const char* expected;
    };
    const Case cases[] = {
        {GetBuiltinVectorParamName, 0, "zelvo_LightColor0"},
        {GetBuiltinVectorParamName, 15, "zelvo_LightPosition7"},
        {GetBuiltinVectorParamName, 32, "glstate_lightmodel_ambient"},
        {GetBuiltinVectorParamName, 62, "zelvo_SHC"},
        {GetBuiltinVectorParamName, 63, "_Time"},
        {GetBuiltinVectorParamName, 84, "zelvo_CameraWorldClipPlanes5"},
        {GetBuiltinVectorParamName, 85, "white_TexelSize"},
        {GetBuiltinVectorParamName, 100, "zelvo_RandomRotation16_TexelSize"},
        {GetBuiltinVectorParamName, 101, "_glesFFColor"},
        {GetBuiltinVectorParamName, 117, "_glesFogParams"},
        {GetBuiltinMatrixParamName, 1, "glstate_matrix_projection"},
        {GetBuiltinMatrixParamName, 14, "_LightMatrix0"},
        {GetBuiltinStateMatrixParamName, 0, "glstate_matrix_mvp"},
        {GetBuiltinStateMatrixParamName, 14, "_glesNormalMatrix"},
        {GetBuiltinObjectVectorParamName, 0, "zelvo_Scale"},
        {GetBuiltinTexturePropertyName, 13, "zelvo_RandomRotation16"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name(c.index), c.expected) << c.index;
}

TEST(BuiltinShaderParams, AliasesAndCaseSensitiveLookups)
{
    struct Case
    {
        FindFunction find;
        const char* name;
        int expected; // -1: not found
    };
    // The shadow matrix has spellings with and without a prefix or digit, which lead to index 5,
    // and digit 3 gives 5 + 3 = 8. The glstate light names map onto the vector table: the position
    // of light 3 is 8 + 3 = 11, and the spot direction of light 2 is 16 + 2 = 18. Light 4 has no
    // diffuse alias, and a shortened or differently cased name does not match.
    const Case cases[] = {
        {FindBuiltinMatrixParam, "zelvo_World2Shadow0", 5},
        {FindBuiltinMatrixParam, "zelvo_World2Shadow", 5},
        {FindBuiltinMatrixParam, "_World2Shadow", 5},
        {FindBuiltinMatrixParam, "zelvo_World2Shadow3", 8},
        {FindBuiltinVectorParam, "glstate_light2_spotDirection", 18},
        {FindBuiltinVectorParam, "glstate_light0_diffuse", 0},
        {FindBuiltinVectorParam, "glstate_light3_position", 11},
        {FindBuiltinVectorParam, "glstate_light1_attenuation", 25},
        {FindBuiltinVectorParam, "glstate_light4_diffuse", -1},
        {FindBuiltinVectorParam, "_Time", 63},
        {FindBuiltinVectorParam, "_time", -1},
        {FindBuiltinVectorParam, "_Tim", -1},
        {FindBuiltinVectorParam, "", -1},
        {FindBuiltinTextureProperty, "grey", 4},
        {FindBuiltinTextureProperty, "gray", 3},
        {FindBuiltinStateMatrixParam, "glstate_matrix_texture7", 13},
    };
    for (const Case& c : cases)
    {
        // Neither a valid index nor -1, so an unwanted write on failure is noticed.
        int index = 1234;
        bool found = c.find(c.name, index);
        EXPECT_EQ(found, c.expected >= 0) << c.name;
        EXPECT_EQ(index, found ? c.expected : 1234) << c.name; // untouched when absent
    }
    int index = 7;
    EXPECT_FALSE(FindBuiltinVectorParam(nullptr, index));
    EXPECT_EQ(index, 7);
}

TEST(BuiltinShaderParams, LookupIsBuiltOnDemandAgainAfterBeingFreed)
{
    BuildBuiltinShaderParamLookup();
    EXPECT_TRUE(IsBuiltinShaderParamLookupBuilt());
    // Freeing has to be visible first; the next search then rebuilds the lookup without an
    // explicit build call, and leaves it built.
    FreeBuiltinShaderParamLookup();
    EXPECT_FALSE(IsBuiltinShaderParamLookupBuilt());
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam("_SinTime", index));
    EXPECT_EQ(index, 64);
    EXPECT_TRUE(IsBuiltinShaderParamLookupBuilt());
}

TEST(BuiltinProgramParams, RecordsOnlyBuiltinNamesInTheirEntries)
{
    BuiltinProgramParams params;
    EXPECT_TRUE(BuiltinProgramParams::AddStateMatrix(params, "_World2Object", 12, 4, 3, 2));
    // Entry 3 is the index of _World2Object among the state matrices; the numbers 12, 4, 3 and 2
    // are location, rows, columns and buffer index.
    const BuiltinProgramParams::Entry& matrix = params.entries[3];
    EXPECT_EQ(matrix.location, 12);
    EXPECT_EQ(matrix.rows, 4);
    EXPECT_EQ(matrix.columns, 3);
    EXPECT_EQ(matrix.bufferIndex, 2);

    EXPECT_TRUE(BuiltinProgramParams::AddObjectVector(params, "zelvo_Scale", 5, 4, -1));
    const BuiltinProgramParams::Entry& vector = params.entries[BuiltinProgramParams::kObjectVectorEntry];
    EXPECT_EQ(vector.location, 5);
    EXPECT_EQ(vector.rows, 4);
    EXPECT_EQ(vector.bufferIndex, -1);

    BuiltinProgramParams untouched;
    // Each name exists but in the wrong group: a vector, an object vector and a state matrix. A
    // refused name must leave the location at -1, the mark of an empty entry.
    EXPECT_FALSE(BuiltinProgramParams::AddStateMatrix(untouched, "_Time", 1, 4, 4, 0));
    EXPECT_FALSE(BuiltinProgramParams::AddStateMatrix(untouched, "zelvo_Scale", 1, 4, 4, 0));
    EXPECT_FALSE(BuiltinProgramParams::AddObjectVector(untouched, "glstate_matrix_mvp", 1, 4, 0));
    for (const BuiltinProgramParams::Entry& entry : untouched.entries)
        EXPECT_EQ(entry.location, -1);
}

TEST(BuiltinShaderParamValues, DeviceBlockStartsWithLightPositionsOnXAndDefaultTextureUnits)
{
    RecordingGfxDevice device;
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kBuiltinVectorParamCount; ++i)
    {
        const Vector4f& v = values.GetVectorParam(i);
        // Eight light positions start as (1, 0, 0, 0) and the other vectors as zero.
        float expectedX = (i >= kBuiltinVectorLightPosition0 && i < kBuiltinVectorLightPosition0 + 8) ? 1.0f : 0.0f;
        EXPECT_EQ(v.x, expectedX) << i;
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_EQ(v.w, 0.0f);
    }
    for (int i = 0; i < kBuiltinMatrixParamCount; ++i)
    {
        for (int e = 0; e < 16; ++e)
            EXPECT_EQ(values.GetMatrixParam(i)[e], 0.0f);
    }
    // An untouched unit has no texture, an identity matrix with its flag set, scale 1, and -1 for
    // property and sampler unit.
    for (int unit = 0; unit < kBuiltinTexturePropertyCount; ++unit)
    {
        const TexEnvRecord& texEnv = values.GetTexEnv(unit);
        EXPECT_EQ(texEnv.textureID, 0);
        EXPECT_EQ(texEnv.dimension, kTexDimAny);
        EXPECT_TRUE(texEnv.matrix.IsIdentity(1e-9f));
        EXPECT_EQ(texEnv.propertyID, -1);
        EXPECT_EQ(texEnv.identityMatrix, 1);
        EXPECT_EQ(texEnv.samplerUnit, -1);
        EXPECT_EQ(texEnv.scaleX, 1.0f);
    }

    // Values written through the device are read back by index.
    Vector4f time(1.0f, 2.0f, 3.0f, 4.0f);
    device.GetBuiltinParamValues().SetVectorParam(kBuiltinVectorTime, time);
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(kBuiltinVectorTime).w, 4.0f);
}
} // namespace builtinshaderparamtests
