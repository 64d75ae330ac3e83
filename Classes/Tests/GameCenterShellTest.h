#pragma once
// What the shell's Game Center tests share: the script side with the social platform's classes, a
// headless application whose run loop takes the service's answers to the main thread, a scripted
// player service on a store file of the test's own, a presenter for the service's screens, PNG
// photos, and the steps that let answers arrive (Settle) and the player loop deliver one queued
// callback (Frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Tests/ShellTestScripts.h"
#include "Platform/Managed/Managed.h"
#include "Platform/PlayerServices/PlayerServices.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Device.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/ViewController.h"
#include "ScriptApi/Platform/SocialInterfaces.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

class Texture2D;

namespace gamecentershelltest
{
// A PNG file of that size.
playerservices::Bytes PhotoPNG(int width, int height);
// The engine texture of a script wrapper (null for null).
Texture2D* NativeTexture(managed::Object* wrapper);

class GameCenterShellTest : public shelltestscripts::ShellScriptsTest
{
protected:
    GameCenterShellTest();
    ~GameCenterShellTest() override;

    // The service's answers are given, and the main thread takes them, until all is quiet.
    void Settle();
    // One frame's delivery of the queued callbacks.
    void Frame();
    // The service is replaced by a new one with these settings (or made absent with null).
    void UseServices(std::unique_ptr<playerservices::PlayerServices> services);
    playerservices::Settings MakeSettings();
    // The device's system version, as the availability checks read it.
    void SetSystemVersion(const std::string& version);

    // A completion that records "<name> true/false".
    managed::Ref<ZelvoEngine::SocialPlatforms::CompletionCallback> Recorder(const std::string& name);

    testsupport::TempDirectory m_Folder;
    uikit::HeadlessBackend m_Backend;
    uikit::Application m_Application;
    uikit::ViewController m_Presenter;
    playerservices::PlayerServices* m_Services = nullptr;
    std::vector<std::string> m_Answers;
    LogMessageCapture m_Log;

private:
    class NoDelegate : public uikit::ApplicationDelegate
    {
    public:
        bool DidFinishLaunching(uikit::Application&) override { return true; }
    };
    NoDelegate m_Delegate;
    uikit::DeviceProfile m_SavedProfile;
};
}  // namespace gamecentershelltest
