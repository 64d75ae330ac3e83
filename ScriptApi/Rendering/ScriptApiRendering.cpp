/*
 * Gathers the managed classes of the rendering script API into one list for its caller. The list
 * is built from the class objects that the types themselves supply, through StaticClass for some
 * types and ClassOf for others. It mixes ordinary classes with value types, enumerations and an
 * interface, and the caller sees them all as pointers to managed::Class. After the first call the
 * function only returns the list it already has.
 */
#include "ScriptApi/Rendering/ScriptApiRendering.h"

#include "ScriptApi/Rendering/AssetBundle.h"
#include "ScriptApi/Rendering/AssetRequests.h"
#include "ScriptApi/Rendering/BoneWeight.h"
#include "ScriptApi/Rendering/CacheIndex.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/CanvasGroup.h"
#include "ScriptApi/Rendering/CanvasRenderer.h"
#include "ScriptApi/Rendering/CharacterInfo.h"
#include "ScriptApi/Rendering/CombineInstance.h"
#include "ScriptApi/Rendering/DataUtility.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/GL.h"
#include "ScriptApi/Rendering/Gradient.h"
#include "ScriptApi/Rendering/Graphics.h"
#include "ScriptApi/Rendering/ICanvasRaycastFilter.h"
#include "ScriptApi/Rendering/LineRenderer.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/ParticleEmitter.h"
#include "ScriptApi/Rendering/Ping.h"
#include "ScriptApi/Rendering/RectTransformUtility.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Rendering/RenderTexture.h"
#include "ScriptApi/Rendering/Resolution.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Shader.h"
#include "ScriptApi/Rendering/SkinnedMeshRenderer.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Rendering/SystemInfo.h"
#include "ScriptApi/Rendering/TextAsset.h"
#include "ScriptApi/Rendering/TextGenerationSettings.h"
#include "ScriptApi/Rendering/TextGenerator.h"
#include "ScriptApi/Rendering/TextMesh.h"
#include "ScriptApi/Rendering/TextWrapMode.h"
#include "ScriptApi/Rendering/Texture.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "ScriptApi/Rendering/UITextInfo.h"
#include "ScriptApi/Rendering/UIVertex.h"

// Returns a reference to the one shared vector, so a caller can keep the reference or the class
// pointers without copying the list. The vector is const and its contents stay the same between
// calls. A new rendering type needs two edits in this file: the include of its header above and an
// entry in the list below.
const std::vector<managed::Class*>& RegisterScriptApiRenderingClasses()
{
    // A static local is initialised when control first reaches it, and C++ makes other threads
    // that arrive meanwhile wait until it is done. The class objects are therefore asked for on
    // the first call and not while static objects are being set up at program start. Types
    // declared with MANAGED_CLASS, such as Screen and Resources, offer StaticClass; Resolution,
    // declared with MANAGED_VALUE_TYPE, is looked up with ClassOf. The entry has to use the form
    // that its type supports.
    static const std::vector<managed::Class*> s_Classes = {
        managed::ClassOf<ZelvoEngine::Resolution>(),
        ZelvoEngine::Screen::StaticClass(),
        ZelvoEngine::Resources::StaticClass(),
        ZelvoEngine::AssetBundle::StaticClass(),
        ZelvoEngine::AssetBundleCreateRequest::StaticClass(),
        ZelvoEngine::AssetBundleRequest::StaticClass(),
        managed::ClassOf<ZelvoEngine::CacheIndex>(),
        ZelvoEngine::ResourceRequest::StaticClass(),
        ZelvoEngine::SystemInfo::StaticClass(),
        ZelvoEngine::Ping::StaticClass(),
        ZelvoEngine::TextAsset::StaticClass(),
        ZelvoEngine::MeshFilter::StaticClass(),
        ZelvoEngine::Mesh::StaticClass(),
        ZelvoEngine::CombineInstance::StaticClass(),
        ZelvoEngine::BoneWeight::StaticClass(),
        ZelvoEngine::SkinnedMeshRenderer::StaticClass(),
        ZelvoEngine::GL::StaticClass(),
        ZelvoEngine::Graphics::StaticClass(),
        ZelvoEngine::InternalDrawTextureArguments::StaticClass(),
        ZelvoEngine::LineRenderer::StaticClass(),
        ZelvoEngine::RenderSettings::StaticClass(),
        ZelvoEngine::Font::StaticClass(),
        managed::ClassOf<ZelvoEngine::CharacterInfo>(),
        ZelvoEngine::TextMesh::StaticClass(),
        ZelvoEngine::ParticleEmitter::StaticClass(),
        ZelvoEngine::Particle::StaticClass(),
        ZelvoEngine::MeshRenderer::StaticClass(),
        ZelvoEngine::Shader::StaticClass(),
        ZelvoEngine::Material::StaticClass(),
        ZelvoEngine::Texture::StaticClass(),
        ZelvoEngine::Texture2D::StaticClass(),
        ZelvoEngine::RenderTexture::StaticClass(),
        managed::ClassOf<ZelvoEngine::TextureFormat>(),
        managed::ClassOf<ZelvoEngine::FilterMode>(),
        managed::ClassOf<ZelvoEngine::TextureWrapMode>(),
        ZelvoEngine::Sprite::StaticClass(),
        ZelvoEngine::Sprites::DataUtility::StaticClass(),
        ZelvoEngine::SpriteRenderer::StaticClass(),
        ZelvoEngine::GradientColorKey::StaticClass(),
        ZelvoEngine::GradientAlphaKey::StaticClass(),
        ZelvoEngine::Gradient::StaticClass(),
        managed::ClassOf<ZelvoEngine::UIVertex>(),
        managed::ClassOf<ZelvoEngine::UICharInfo>(),
        managed::ClassOf<ZelvoEngine::UILineInfo>(),
        managed::ClassOf<ZelvoEngine::FontStyle>(),
        managed::ClassOf<ZelvoEngine::HorizontalWrapMode>(),
        managed::ClassOf<ZelvoEngine::VerticalWrapMode>(),
        managed::ClassOf<ZelvoEngine::TextGenerationSettings>(),
        ZelvoEngine::TextGenerator::StaticClass(),
        managed::ClassOf<ZelvoEngine::ICanvasRaycastFilter>(),
        ZelvoEngine::Canvas::StaticClass(),
        ZelvoEngine::CanvasGroup::StaticClass(),
        ZelvoEngine::CanvasRenderer::StaticClass(),
        ZelvoEngine::RectTransformUtility::StaticClass(),
    };
    // Returning the static by reference is valid because it outlives the call; a second call gives
    // the same vector with the same pointers.
    return s_Classes;
}
