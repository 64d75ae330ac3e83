#pragma once
// The engine as the terrain's fuzz target and benchmark run it (the tests start
// it the same way): the object model, settings, rendering classes, physics and
// the terrain module, started once per program; and a world over it, one at a
// time: the recording device (fixed function, OpenGL ES 2.0), the shader runtime
// with an error shader, a script mapper holding every terrain test shader, and a
// physics manager over the recording fake or Bullet.

#include <string>
#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Math/Vector3f.h"
#include "TestSupport/Terrain/TerrainRecordingDevice.h"

class Camera;
class GameObject;
class PhysicsManager;
class ScriptMapper;
class Shader;

namespace terraintest
{
// Registers the classes and runs their callbacks, once; registerMore (may be null) registers
// further classes first.
void StartTerrainWorld(void (*registerMore)() = nullptr);

class TerrainWorld
{
public:
    explicit TerrainWorld(bool bullet = false);
    ~TerrainWorld();
    TerrainWorld(const TerrainWorld&) = delete;
    TerrainWorld& operator=(const TerrainWorld&) = delete;

    // The terrain test shader of that name.
    Shader* FindShader(const std::string& name) const;
    // A 640 x 480 camera on a new game object at the position, turned by the Euler angles, current.
    // The caller destroys the game object.
    Camera& MakeCamera(const Vector3f& position, const Vector3f& eulerDegrees, bool orthographic = false,
                       float size = 5.0f);
    // The terrain manager's culling for the camera, as camera culling runs it, then every renderer it
    // queued and every full-detail tree it collects drawn with each pass of each of its materials,
    // and the camera's queue cleared. The draws made.
    int CullAndDraw(Camera& camera);

    TerrainRecordingDevice device;
    ScriptMapper* mapper = nullptr;
    PhysicsManager* physics = nullptr;

private:
    DeviceCaps m_SavedCaps;
    std::vector<int> m_Shaders;
};
}  // namespace terraintest
