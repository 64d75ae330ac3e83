#include "Classes/EngineCalls.h"

#include "Classes/EngineEntryPoints.h"

void PlayerEngineCalls::InitEngineWithoutGraphics(const std::string& bundlePath)
{
    ::InitEngineWithoutGraphics(bundlePath);
}
void PlayerEngineCalls::StartEngineGraphics() { ::StartEngineGraphics(); }
void PlayerEngineCalls::LoadFirstLevel() { ::LoadFirstLevel(); }
void PlayerEngineCalls::CleanupEngine() { CleanupEngineAndRuntime(); }
bool PlayerEngineCalls::RunEngineFrame() { return ::RunEngineFrame(); }
void PlayerEngineCalls::RunEngineFrameForced() { ::RunEngineFrameForced(); }
void PlayerEngineCalls::UpdateInputForFrame() { ::UpdateInputForFrame(); }
void PlayerEngineCalls::SetEngineFocus(bool focused) { ::SetEngineFocus(focused); }
void PlayerEngineCalls::SetEnginePaused(bool paused) { ::SetEnginePaused(paused); }
bool PlayerEngineCalls::IsEnginePaused() { return ::IsEnginePaused(); }
