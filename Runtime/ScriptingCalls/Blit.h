#pragma once
// Copying a texture into a render texture (null: the screen) by drawing a full-screen quad with a
// material: the source goes into the material's "_MainTex" when it has one.
class Material;
class RenderTexture;
class Texture;

// The script calls' own blits: the render loop's library sits above this one.
namespace scriptblit
{
// Every pass for -1; a pass outside the material's passes logs "Invalid pass number for
// Graphics.Blit" and draws nothing. The destination becomes the active target when asked or when the
// active target is multisampled.
void BlitWithMaterial(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget);
// With the copy material made once from the shader "Hidden/BlitCopy"; logs when it cannot be made.
void BlitWithCopyMaterial(Texture* source, RenderTexture* destination);
}  // namespace scriptblit
