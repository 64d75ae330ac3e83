// The scene compiler program on levels whose script components need engine calls while the
// compiler makes them to learn their stored fields.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace
{
// An input field makes the event it keeps for key handling when it is constructed.
const char* const kInputFieldLevel = R"({"mainData": {"objects": [
  {"class": "MonoManager", "fields": {"m_AssemblyNames": ["ZelvoEngine.dll"], "m_Scripts": [{"ref": "InputField.script"}]}},
  {"class": "MonoScript", "id": "InputField.script", "fields": {"m_Name": "InputField", "m_ClassName": "InputField",
   "m_Namespace": "ZelvoEngine.UI", "m_AssemblyName": "ZelvoEngine.dll"}}],
 "gameObjects": [{"name": "Field", "components": [{"class": "RectTransform"},
   {"class": "MonoBehaviour", "fields": {"m_Text": "typed", "m_Script": {"ref": "InputField.script"}}}]}]}})";

TEST(SceneCompilerProgram, ALevelWithAnInputFieldCompiles)
{
    testsupport::TempDirectory folder;
    const std::string description = folder.File("input-field.json");
    std::ofstream(description) << kInputFieldLevel;
    const testsupport::ProgramRun compiled = testsupport::RunProgram(
        {SCENE_COMPILER_PROGRAM, description, folder.File("Data")}, folder.Path(),
        {"XDG_DATA_HOME=" + folder.File("home"), "HOME=" + folder.Path()});
    ASSERT_EQ(compiled.exitCode, 0) << compiled.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.File("Data/mainData")));
}
}  // namespace
