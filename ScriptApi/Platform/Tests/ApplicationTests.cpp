// The application's facts, level loads, text formatting and the code loader through the script
// classes and the engine's calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Textures/TextureSystem.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/IMGUI/ScriptApiIMGUI.h"
#include "ScriptApi/Math/MathLibrary.h"
#include "ScriptApi/Platform/ScriptApiPlatform.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/ManagedExceptions.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace applicationtests_detail
{
using namespace ZelvoEngine;
using managed::Ref;

Ref<managed::String> Text(const char* text) { return managed::String::FromUtf8(text); }

// Starts the scripting engine on first use and shares it between the tests of this fixture. Each
// test gets its own log capture.
class ApplicationTest : public ::testing::Test
{
protected:
    ApplicationTest()
    {
        // The initialiser of a function-level static runs once, so later tests skip the whole
        // setup. The texture classes are registered only if their type record is absent, because
        // another fixture in the same process may have done it already.
        static bool s_Ready = [] {
            // Downloads become textures; whichever fixture starts the engine registers them.
            if (::Object::GetTypeRecord(kTexture2DClassID) == nullptr)
                RegisterTextureClasses();
            StartScriptingEngineOnce();
            RegisterScriptApiPlatformClasses();
            RegisterScriptApiRenderingClasses();
            RegisterScriptApiIMGUIClasses();
            RegisterMathLibrary();
            CreateScriptManager({"ZelvoEngine.dll"});
            RegisterScriptingCalls();
            return true;
        }();
        (void)s_Ready;
    }
    LogMessageCapture m_Log;
};

TEST_F(ApplicationTest, FactsArePlatformEightWithTheShellsFolders)
{
    // The tests expect the platform as its plain number, and the folder paths must equal what the
    // engine's own folder functions return.
    EXPECT_EQ(Application::get_platform(), 8);
    EXPECT_FALSE(Application::get_isEditor());
    EXPECT_FALSE(Application::get_isWebPlayer());
    EXPECT_EQ(Application::get_dataPath()->ToUtf8(), GetDataFolder());
    EXPECT_EQ(Application::get_streamingAssetsPath()->ToUtf8(), GetStreamingAssetsFolder());
    EXPECT_EQ(Application::get_temporaryCachePath()->ToUtf8(), GetTemporaryCacheFolder());
    EXPECT_EQ(Application::get_persistentDataPath()->ToUtf8(), GetPersistentDataFolder());
    // Without a player no level exists.
    EXPECT_TRUE(Application::LoadLevelAsync(Text("No such level")).IsNull());
    // There is no result to compare; the line checks that a call with a null argument list
    // returns.
    Application::CallHostFunction(Text("f"), nullptr);
}

TEST_F(ApplicationTest, TextFormatFormatsAsTheRuntimeAndCodeLoaderLoadsNothing)
{
    // Holds two arguments, so the valid placeholders are {0} and {1}. D3 pads the number with
    // zeros to three digits, which turns 42 into 042.
    auto args = managed::Array<Ref<managed::Object>>::New(2);
    (*args)[0] = Text("crate");
    (*args)[1] = managed::Box(int32_t(42));
    EXPECT_EQ(TextFormat::Format(Text("{0} x{1:D3}"), args)->ToUtf8(), "crate x042");
    // A null argument array is accepted as long as the text has no placeholder to fill.
    EXPECT_EQ(TextFormat::Format(Text("plain"), nullptr)->ToUtf8(), "plain");
    // Index 2 lies past the last argument, so formatting must throw instead of leaving the
    // placeholder in the text.
    EXPECT_NE(testsupport::ThrownClass([&] { TextFormat::Format(Text("{2}"), args); }), nullptr);
    // A refusal shows as a null result, both for three bytes with a signature text and for null
    // arguments.
    auto code = managed::Array<uint8_t>::New(3);
    EXPECT_TRUE(CodeLoader::LoadSignedAssembly(code, Text("signature")).IsNull());
    EXPECT_TRUE(CodeLoader::LoadSignedAssembly(nullptr, nullptr).IsNull());
}
// Keeps just the problems that name one of the listed classes, so a gap in another class does not
// fail this test. The entry AssetBundle has no trailing colons and therefore also matches classes
// whose names merely begin with it. On failure the first problem found is printed.
TEST_F(ApplicationTest, EveryDeclaredCallOfTheseClassesResolvesToItsEngineFunction)
{
    std::vector<std::string> ours;
    for (const std::string& problem : CheckDeclaredInternalCalls())
        for (const char* owner : {"WWW::", "Ping::", "Resources::", "AssetBundle", "SystemInfo::", "iPhone::",
                                  "Application::", "Display::", "TouchScreenKeyboard::", "Input::", "LayerMask::",
                                  "Random::"})
            if (problem.find(std::string("ZelvoEngine.") + owner) != std::string::npos)
                ours.push_back(problem);
    EXPECT_TRUE(ours.empty()) << (ours.empty() ? "" : ours.front());
}
}  // namespace applicationtests_detail
