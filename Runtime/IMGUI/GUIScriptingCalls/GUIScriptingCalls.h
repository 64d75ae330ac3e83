#pragma once
// The engine side of the script-level immediate-mode GUI: the internal calls of
// the GUI, its layout utility and utility classes, and of styles, style states
// and offsets, whose script objects hold a native record as their first field.

class GUIStyle;
struct EngineModule;
struct GUIContent;
namespace managed
{
class Object;
}

void RegisterGUIInternalCalls();

// The module that registers them with the scripting start-up.
const EngineModule& GetIMGUIEngineModule();
// Adds that module and hands the GUI pass its window calls; at start-up.
void InstallImmediateModeGUI();

// The shared native content filled from a script-level content; null logs and gives empty content.
const GUIContent& GUIContentFromManaged(managed::Object* content);
// Native style records made for script objects (and skins): only these are accepted as style pointers.
bool IsLiveGUIStyle(const GUIStyle* style);
void AddLiveGUIStyle(GUIStyle* style);
void RemoveLiveGUIStyle(GUIStyle* style);
