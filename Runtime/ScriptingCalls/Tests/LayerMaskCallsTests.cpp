// LayerMask's calls over the tag manager's layer names, through the script-level class.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Managed/Managed.h"
#include "Runtime/Objects/LayerAndTagNames.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "ScriptApi/Math/LayerMask.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace layermaskcallstests_detail
{
using Names = managed::Array<managed::Ref<managed::String>>;

class LayerMaskCallsTest : public ::testing::Test
{
protected:
    // The name tables are the process's: other tests' tags are put back afterwards.
    void SetUp() override
    {
        m_Saved = GetLayerAndTagNames();
        RegisterLayerMaskCalls();
        RegisterDefaultTagsAndLayers();
        RegisterDefaultLayer(9, "Props");
    }
    void TearDown() override { GetLayerAndTagNames() = m_Saved; }

    static std::string NameOf(int32_t layer) { return ZelvoEngine::LayerMask::LayerToName(layer)->ToUtf8(); }
    static int32_t LayerOf(const char* name)
    {
        return ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(name));
    }

    LayerAndTagNames m_Saved;
};

TEST_F(LayerMaskCallsTest, NamesAndLayersAreLookedUpInTheLayerTable)
{
    EXPECT_EQ(LayerOf("Water"), 4);
    EXPECT_EQ(LayerOf("Props"), 9);
    EXPECT_EQ(LayerOf("Lava"), -1);
    EXPECT_EQ(ZelvoEngine::LayerMask::NameToLayer({}), -1) << "null is no layer's name";
    EXPECT_EQ(NameOf(4), "Water");
    EXPECT_EQ(NameOf(9), "Props");
    EXPECT_EQ(NameOf(12), "") << "an unnamed layer";
    for (int32_t outside : {32, -1})
    {
        LogMessageCapture log;
        EXPECT_EQ(NameOf(outside), "");
        EXPECT_TRUE(log.Contains("Layer index out of bounds")) << outside;
    }
}

TEST_F(LayerMaskCallsTest, GetMaskSetsTheBitOfEveryKnownName)
{
    managed::Ref<Names> names = Names::New(4);
    (*names)[0] = managed::String::FromUtf8("Default");
    (*names)[1] = managed::String::FromUtf8("Lava");
    (*names)[2] = managed::String::FromUtf8("Props");
    (*names)[3] = managed::String::FromUtf8("Water");
    EXPECT_EQ(ZelvoEngine::LayerMask::GetMask(names), (1 << 0) | (1 << 9) | (1 << 4));
}
}  // namespace layermaskcallstests_detail
