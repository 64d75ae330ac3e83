#include "TestSupport/IMGUI/GUIDrawingSetup.h"

#include <vector>

#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"

void RegisterGUIDrawingClasses()
{
    RegisterTextureClasses();
    RegisterShaderAndMaterialClasses();
    RegisterMeshClasses();
    RegisterFontClass();
    CallClassRegisterCallbacks();
    GetManagerContext().InitializeClassIDs();
}

Material* InstallPlainGUIMaterials()
{
    auto* shader = static_cast<Shader*>(Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript("Shader \"Plain/GUI\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} } "
                      "SubShader { Pass { Lighting Off } } }");
    Material* material = Material::CreateMaterial(*shader, 0);
    OverrideGUIClipMaterials(material, material);
    return material;
}

Font* MakeBoxGlyphFont(int glyphCount, float advance, float height, float lineSpacing)
{
    auto* font = static_cast<Font*>(Object::CreateByClassID(kFontClassID, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetLineSpacing(lineSpacing);
    std::vector<CharacterInfo>& glyphs = font->GetCharacterRects();
    glyphs.resize(static_cast<size_t>(glyphCount));
    for (int i = 0; i < glyphCount; ++i)
    {
        CharacterInfo& glyph = glyphs[static_cast<size_t>(i)];
        glyph.index = static_cast<uint32_t>(i);
        glyph.width = i < 32 ? 0.0f : advance;
        glyph.vert = Rectf(0, 0, glyph.width, -height);
        glyph.uv = Rectf(static_cast<float>(i) / static_cast<float>(glyphCount), 0, 1.0f / static_cast<float>(glyphCount), 1);
    }
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    return font;
}
