#pragma once
// Drawing a full-screen quad with a material, the operation image filters use
// to read one texture and write another.

class Material;
class RenderTexture;
class Texture;

struct Graphics
{
    // Sets "_MainTex" of the material to the source (when it has the property) and draws the quad
    // with one pass, or every pass in order for pass -1; any other pass logs an error and draws
    // nothing. With setTarget (or a multisampled active texture) the destination is bound first
    // (null: the back buffer). A source marked not upright is drawn with its v swapped.
    static void Blit(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget);
};

// Blit with the copy material made from "Hidden/BlitCopy" on first use. Without that shader
// nothing is drawn.
void BlitWithCopyMaterial(Texture* source, RenderTexture* destination);
// The copy material, or null when its shader cannot be found.
Material* GetBlitCopyMaterial();
