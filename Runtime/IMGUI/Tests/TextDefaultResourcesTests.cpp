// The built-in font and GUI shaders as the scene compiler writes them into the
// default resources file: the dynamic default font over the installed DejaVu
// Sans file with its texture and material, and the four GUI shaders, found at
// the built-in resource table's names.

#include <string>

#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/SceneCompiler.h"

namespace texttest
{
namespace
{
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Returns one JSON object for a shader. The name serves twice, as m_Name and as the stem of the
// source file, so 9000 with Internal-GUITextureClip reads
// TEXT_SHADER_DIR/Internal-GUITextureClip.shader. Names go in unescaped and must need no JSON
// escaping.
std::string ShaderEntry(int localID, const char* name, const char* id = nullptr)
{
    std::string entry = R"({"class": "Shader", )";
    // Only an entry that another one points at needs an id. Here that is the font shader, which
    // the material names in its ref; the four GUI shaders leave it out.
    if (id != nullptr)
        entry += R"("id": ")" + std::string(id) + R"(", )";
    return entry + R"("localID": )" + std::to_string(localID) + R"(, "fields": {"m_Name": ")" + name +
           R"(", "m_Script": {"textFile": ")" + TEXT_SHADER_DIR + "/" + name + R"(.shader"}}})";
}

// The entries the demo's description gives its default resources.
std::string DefaultResourcesDescription()
{
    // The refs tie the entries together: the font points at the material and the texture, the
    // material at the shader and the same texture. An id changed here must change in each ref to
    // it. The pieces are joined by hand, so every entry but the last needs its comma.
    return std::string(R"({"defaultResources": {"objects": [)") + ShaderEntry(10101, "Font", "fontShader") + "," +
           R"({"class": "Texture2D", "id": "fontTexture", "localID": 10103, "fields": {"m_Name": "Font Texture",
               "m_Width": 1, "m_Height": 1, "m_CompleteImageSize": 1, "m_TextureFormat": 1, "m_ImageCount": 1,
               "m_TextureDimension": 2, "image data": "00"}},
             {"class": "Material", "id": "fontMaterial", "localID": 10100,
              "fields": {"m_Name": "Font Material", "m_Shader": {"ref": "fontShader"},
              "m_SavedProperties": {"m_TexEnvs": [{"first": {"name": "_MainTex"}, "second": {
                  "m_Texture": {"ref": "fontTexture"}, "m_Scale": [1, 1], "m_Offset": [0, 0]}}]}}},
             {"class": "Font", "localID": 10102, "fields": {"m_Name": "Arial", "m_ConvertCase": -2,
              "m_FontSize": 16, "m_LineSpacing": 19, "m_Ascent": 15, "m_CharacterSpacing": 1, "m_DefaultMaterial": {"ref": "fontMaterial"},
              "m_Texture": {"ref": "fontTexture"}, "m_FontData": {"textFile": ")" +
           kDejaVuSans + R"("}, "m_FontNames": ["DejaVu Sans"]}},)" +
           ShaderEntry(9002, "Internal-GUITexture") + "," + ShaderEntry(9000, "Internal-GUITextureClip") + "," +
           ShaderEntry(9003, "Internal-GUITextureBlit") + "," + ShaderEntry(9001, "Internal-GUITextureClipText") +
           "]}}";
}
}  // namespace

// Adds font services, a persistent manager and a resource manager to the GUI drawing fixture, and
// destroys in TearDown whatever was loaded through Load.
class TextDefaultResourcesTest : public GUIDrawTest
{
protected:
    void SetUp() override
    {
        GUIDrawTest::SetUp();
        StartFontServices();
        // A manager that already exists is used as it is and left alone in TearDown; the flag
        // marks only one created here.
        if (GetPersistentManager() == nullptr)
        {
            CreatePersistentManager();
            m_OwnsPersistentManager = true;
        }
    }

    void TearDown() override
    {
        // Loaded objects go first, while the base fixture and the persistent manager still exist.
        for (Object* object : loaded)
            DestroySingleObject(object);
        GUIDrawTest::TearDown();
        if (m_OwnsPersistentManager)
            DestroyPersistentManager();
    }

    // Looks up a built-in resource and records it for TearDown. Call it once per object: a
    // repeated call would list the same pointer twice, and it would be destroyed twice. A failed
    // lookup returns null and is not recorded.
    Object* Load(int classID, const char* name)
    {
        Object* object = resources.GetResource(classID, name);
        if (object != nullptr)
            loaded.push_back(object);
        return object;
    }

    // Holds the compiled file. As a member it outlives TearDown, so the folder is still there
    // while the objects are destroyed.
    testsupport::TempDirectory folder;
    BuiltinResourceManager resources;
    std::vector<Object*> loaded;

private:
    bool m_OwnsPersistentManager = false;
};

TEST_F(TextDefaultResourcesTest, TheDefaultFontAndGUIShadersAreWrittenAtTheTableNames)
{
    std::string error;
    ASSERT_TRUE(CompileScene(DefaultResourcesDescription(), "default resources", folder.Path(), error)) << error;
    // Lookups go through the fixed resource path, so it has to lead to the freshly compiled file
    // before the first one is made.
    GetPersistentManager()->SetPathRemap(BuiltinResourceManager::kResourcePath,
                                         folder.File("zelvo default resources"));
    resources.SetupDefaultResources();

    // The shaders first, so the font's material finds its shader loaded.
    for (const char* name : {"Font.shader", "Internal-GUITexture.shader", "Internal-GUITextureClip.shader",
                             "Internal-GUITextureBlit.shader", "Internal-GUITextureClipText.shader"})
    {
        // The cast is unchecked and relies on the class ID passed to the lookup.
        auto* shader = static_cast<Shader*>(Load(kShaderClassID, name));
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_TRUE(shader->IsSupported()) << name;
    }
    auto* font = static_cast<Font*>(Load(kFontClassID, "Arial.ttf"));
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_EQ(font->GetFontNames().front(), "DejaVu Sans");
    ASSERT_NE(font->GetMaterial(), nullptr);
    // Asks the resource manager directly, because Load would record the shader a second time.
    EXPECT_EQ(font->GetMaterial()->GetShader(), resources.GetResource(kShaderClassID, "Font.shader"));
    // Font and texture share the name Arial.ttf; the class ID tells them apart.
    EXPECT_EQ(font->GetTexture(), resources.GetResource(kTexture2DClassID, "Arial.ttf"));
    EXPECT_EQ(font->GetMaterial()->GetTexture(Tintforge::GetPropertyID("_MainTex")), font->GetTexture());

    // Its glyphs come from the installed file's bytes: only structure is certain across versions.
    const std::u16string text = U16("Ab");
    // The length counts UTF-16 code units, 2 for "Ab". The advances below can only be read once
    // this request has succeeded.
    ASSERT_TRUE(font->RequestCharactersForText(reinterpret_cast<const uint16_t*>(text.data()), 2, 0, 0, {}));
    EXPECT_TRUE(font->IsCharacterCached('A', 0, 0));
    EXPECT_GT(font->GetCharacterAdvance('A', 0, 0), 0);
    EXPECT_GT(font->GetCharacterAdvance('b', 0, 0), 0);
}
}  // namespace texttest
