#pragma once
// The camera's depth textures: its visible renderers drawn again with the
// built-in depth shaders ("Hidden/Camera-DepthTexture" into a depth texture,
// "Hidden/Camera-DepthNormalTexture" into a colour texture of encoded view
// normals and depth), chosen per material by the "RenderType" tag, and handed
// to shaders as "_CameraDepthTexture" and "_CameraDepthNormalsTexture". The
// textures come from the temporary pool and go back after the camera's frame.

class Camera;
class CameraCullOutput;
class RenderTexture;
class Shader;

struct CameraDepthTextures
{
    RenderTexture* depth = nullptr;
    RenderTexture* depthNormals = nullptr;
};

// The depth shaders by name when the device supports them, else null.
Shader* GetCameraDepthTextureShader();
Shader* GetCameraDepthNormalsTextureShader();

// The depth texture modes the camera gets drawn by itself: the light pre-pass gives normals, and
// depth where the device draws it into a depth texture with packed stencil.
unsigned CalculateCameraDepthTextureMode(unsigned requestedMode, int renderingPath);

// Sets "SOFTPARTICLES_ON" as the quality level and path say and draws the textures the camera asks
// for. Leaves the device's target on the drawn textures: the caller binds the camera's target again.
// True when a texture was drawn.
bool RenderCameraDepthTextures(Camera& camera, const CameraCullOutput& output, CameraDepthTextures& textures);
void ReleaseCameraDepthTextures(CameraDepthTextures& textures);
