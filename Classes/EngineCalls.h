#pragma once
// The engine as the application controller drives it: the start-up phases,
// frames, focus, pause and clean-up. PlayerEngineCalls forwards to the engine
// entry points; tests drive the controller with a recorder instead.

#include <string>

class EngineCalls
{
public:
    virtual ~EngineCalls() = default;
    virtual void InitEngineWithoutGraphics(const std::string& bundlePath) = 0;
    virtual void StartEngineGraphics() = 0;
    virtual void LoadFirstLevel() = 0;
    virtual void CleanupEngine() = 0;
    // True when scripts asked to quit during the frame (the engine is then gone).
    virtual bool RunEngineFrame() = 0;
    virtual void RunEngineFrameForced() = 0;
    virtual void UpdateInputForFrame() = 0;
    virtual void SetEngineFocus(bool focused) = 0;
    virtual void SetEnginePaused(bool paused) = 0;
    virtual bool IsEnginePaused() = 0;
};

class PlayerEngineCalls : public EngineCalls
{
public:
    void InitEngineWithoutGraphics(const std::string& bundlePath) override;
    void StartEngineGraphics() override;
    void LoadFirstLevel() override;
    void CleanupEngine() override;
    bool RunEngineFrame() override;
    void RunEngineFrameForced() override;
    void UpdateInputForFrame() override;
    void SetEngineFocus(bool focused) override;
    void SetEnginePaused(bool paused) override;
    bool IsEnginePaused() override;
};
