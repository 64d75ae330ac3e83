#pragma once
// Editor mode for tests. The player always answers "not in the editor", and the script side keeps the
// first function it resolves for a call. So every test binary that includes this header registers a
// stand-in for that call and resolves it before its first test runs; the stand-in answers as the
// player does until a test holds an EditorModeScope. Tests check Application::get_isEditor() inside the
// scope: it stays false when something had resolved the call before the stand-in.
#include <gtest/gtest.h>

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Platform/Application.h"

namespace gametest
{
inline bool g_InEditorMode = false;
inline bool AnswerEditorMode() { return g_InEditorMode; }

class EditorModeStandIn : public ::testing::Environment
{
public:
    void SetUp() override
    {
        RegisterInternalCall("ZelvoEngine.Application::get_isEditor", &AnswerEditorMode);
        (void)ZelvoEngine::Application::get_isEditor();
    }
};
inline const ::testing::Environment* const g_EditorModeStandIn = ::testing::AddGlobalTestEnvironment(new EditorModeStandIn);

// While it lives, the game runs as in the editor.
class EditorModeScope
{
public:
    EditorModeScope() { g_InEditorMode = true; }
    ~EditorModeScope() { g_InEditorMode = false; }
    EditorModeScope(const EditorModeScope&) = delete;
    EditorModeScope& operator=(const EditorModeScope&) = delete;
};
}  // namespace gametest
