#pragma once
// The game in the player, for the game's tests: a data folder compiled from a scene description
// (script components of the game with their fields), run by the shell in this process on the
// headless backend, with the engine on a null graphics device. Frames advance a test clock by one
// sixtieth of a second each; touches go through the shell's headless touch injector and reach the
// engine with the next frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/EngineCalls.h"
#include "Platform/Managed/Managed.h"
#include "Platform/UIKit/HeadlessBackend.h"
#include "Platform/UIKit/Touch.h"
#include "ScriptApi/Core/GameObject.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/TempDirectory.h"

class GameObject;
class MonoBehaviour;
class ZelvoAppController;
namespace uikit
{
class Application;
}

namespace gametest
{
// The scene of the game's tests, as JSON pieces of a scene description.
// A game object with the game's script component of that class (the fields are JSON members) and
// the further components and game object fields given.
std::string ScriptObject(const std::string& name, const std::string& scriptClass, const std::string& fields = "",
                         const std::string& components = "", const std::string& gameObjectFields = "");
// The whole description: mainData with the global managers, the script manager over the engine's
// and the game's assemblies with one script per class listed ("Name", or "Name@order" with an
// execution order), the game's tags, and the first level's game objects; every further entry of
// `levels` is one more level's game objects. `assets` are objects of the first level's shared assets
// (clips) and `prefabs` its game objects (prefabs).
std::string GameDescription(const std::vector<std::string>& scriptClasses, const std::string& firstLevel,
                            const std::vector<std::string>& levels = {}, const std::string& assets = "",
                            const std::string& prefabs = "");
// The demo's drawn sprites for a description whose prefabs draw with them: the atlas material and
// the sprite and UV tables of the level description, as shared-asset entries (the atlas's texture
// and shader are the caller's to take), and the description with the resource entries the tables
// are loaded by. The prefabs' scripts need "AtlasSprite" and "SpriteAtlas" among the classes.
std::string DemoAtlasAssets(const std::string& levelDescription);
std::string WithAtlasResources(std::string description);
// An AudioClip asset entry of that many seconds of silence, its data stored as WAV bytes.
std::string SilentClip(const char* id, const char* name, float seconds);
// A prefab object `name` with an AudioSource (ID "<name>.source") playing the clip "<name>.clip".
std::string SoundPrefab(const char* name);
// The value of a game tag on a game object ("m_Tag").
int TagValue(const char* tag);

class GameEngine;

class GamePlayerTest : public ::testing::Test
{
protected:
    GamePlayerTest();
    ~GamePlayerTest() override;

    void Compile(const std::string& description);
    // A description file; its text files are found beside it.
    void CompileFile(const std::string& path);
    // The shell launches and starts the engine on the data folder with the first level.
    void Start();
    void RunFrames(int count);
    // The clock moves by `seconds` before the next frame (a stall).
    void Stall(double seconds);
    double Now() const;
    // One touch batch of the headless backend, taken in by the shell at once.
    void Inject(const std::vector<uikit::TouchInput>& contacts);
    // The application terminates as a quitting player's would (components hear the pause); the
    // destructor does it when the test has not.
    void QuitApplication();
    // The application quits and the engine cleans up, destroying every object; the destructor
    // does it when the fixture has not. A fixture that resets statics which the game's objects
    // clear as they go calls it first, so that those objects still find what they left there.
    void StopPlayer();
    // Loads the level by index; it is in place after the next frame.
    void LoadLevel(int index);

    // The script instance of the first live behaviour of the class, with the game object's name.
    template <class T>
    managed::Ref<T> Find(const std::string& objectName = "");
    managed::Ref<managed::Object> FindScript(managed::Class* klass, const std::string& objectName);
    // Game objects with that name.
    int CountObjectsNamed(const std::string& name) const;
    GameObject* FindGameObject(const std::string& name) const;
    std::string PersistentFolder() const;
    // What the player was told of the target frame rate last, -1 when nothing.
    int TargetFrameRate() const;

    testsupport::TempDirectory m_Bundle;
    LogMessageCapture m_Log;
    uikit::HeadlessBackend m_Backend;
    std::unique_ptr<GameEngine> m_Engine;
    std::unique_ptr<ZelvoAppController> m_Controller;
    std::unique_ptr<uikit::Application> m_Application;

private:
    void CompileNamed(const std::string& description, const std::string& sourceName);

    bool m_PlayerStopped = false;
};

template <class T>
managed::Ref<T> GamePlayerTest::Find(const std::string& objectName)
{
    return managed::Cast<T>(FindScript(T::StaticClass(), objectName));
}

// A manager on an inactive object of its own: the live instance, without running its Awake.
template <class T>
managed::Ref<T> InactiveManager(const char* name)
{
    managed::Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(managed::String::FromUtf8(name));
    host->SetActive(false);
    return host->AddComponent<T>();
}

// A touch of the backend at a point of the window (points, origin top left).
uikit::TouchInput Contact(int64_t finger, int phase, double x, double y);
}  // namespace gametest
