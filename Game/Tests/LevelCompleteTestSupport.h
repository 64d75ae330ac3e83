#pragma once
// For the level-complete screen's tests: the screen's children made at run time as a scene would
// hold them (the screen's object stays inactive until the test, or the director, shows it).
#include <string>

#include "Game/Menus/LevelCompleteScreen.h"
#include "Game/MenusTwo/GoalRow.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace levelcompletetest
{
using managed::Ref;
using ZelvoEngine::GameObject;

inline Ref<managed::String> Name(const std::string& text) { return managed::String::FromUtf8(text); }

Ref<GameObject> Part(const Ref<GameObject>& parent, const std::string& name, bool renderer = true, bool text = false);

void MakeRow(const Ref<GameObject>& panel, const char* name);

// The screen under `parent` (none: at the root), inactive, with every child the result pass and the
// presentation look up.
Ref<Game::LevelCompleteScreen> MakeScreen(const Ref<GameObject>& parent, const std::string& name = "LevelCompletePanel");

Ref<GameObject> ChildOf(const Ref<Game::LevelCompleteScreen>& screen, const std::string& path);
}  // namespace levelcompletetest
