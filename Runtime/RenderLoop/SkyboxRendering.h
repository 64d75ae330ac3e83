#pragma once
// The sky of a camera that clears with the skybox: a cube around the camera,
// scaled to ten times the far plane with the far plane pushed to infinity,
// drawn after the opaque objects. A six-pass material draws one face per pass;
// any other draws every pass over all faces with the face directions as
// texture coordinates (a cube-map sky). A camera drawing in stereo keeps its
// eye's projection and gets a cube whose corners lie inside its far plane.

class Camera;
class Material;
class Matrix4x4f;

void RenderSkybox(Material* material, Camera& camera);
// The projection the sky is drawn with: near plane at a hundredth of the camera's, no far plane.
Matrix4x4f GetSkyboxProjection(Camera& camera);
// The cube's scale: ten times the far clip (at most the largest float), or 0.99 x far / sqrt(3) in stereo.
float GetSkyboxScale(float farClip, bool stereo);
