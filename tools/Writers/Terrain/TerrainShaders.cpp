// The terrain shaders of the tests and the demo: unlit, so that what a terrain draws can be worked
// out by hand. Passes that need programs (blending splats by their weights,
// moving billboard corners) are OpenGL ES 3.0 programs, with a fixed-function
// subshader after them for other devices (which draws the first splat only).

#include <map>

#include "tools/Writers/Terrain/ProceduralTerrain.h"

namespace proceduralterrain
{
namespace
{
const char kSplatProgram[] = R"SHADER(Program "vp" { SubProgram "gles " { "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 vUV;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; vUV = _glesMultiTexCoord0.xy; }
#endif
#ifdef FRAGMENT
in highp vec2 vUV;
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 weights = texture(_Control, vUV);
    lowp vec4 colour = weights.r * texture(_Splat0, vUV) + weights.g * texture(_Splat1, vUV) +
                       weights.b * texture(_Splat2, vUV) + weights.a * texture(_Splat3, vUV);
    _glesFragColor = vec4(colour.rgb, 1.0);
}
#endif
" SetTexture [_Control] 2D SetTexture [_Splat0] 2D SetTexture [_Splat1] 2D SetTexture [_Splat2] 2D SetTexture [_Splat3] 2D } })SHADER";

const char kSplatProperties[] = R"SHADER(Properties {
        _Control ("Control (RGBA)", 2D) = "red" {}
        _Splat3 ("Layer 3 (A)", 2D) = "white" {}
        _Splat2 ("Layer 2 (B)", 2D) = "white" {}
        _Splat1 ("Layer 1 (G)", 2D) = "white" {}
        _Splat0 ("Layer 0 (R)", 2D) = "white" {}
        _MainTex ("BaseMap (RGB)", 2D) = "white" {}
    })SHADER";

std::string SplatShader(const std::string& name, const std::string& queue, const std::string& blend,
                        const std::string& dependencies)
{
    return "// Four splats blended by the alpha map's weights.\nShader \"" + name + "\" {\n    " + kSplatProperties +
           "\n    " + dependencies + "\n    SubShader {\n        Tags { \"SplatCount\" = \"4\" \"Queue\" = \"" + queue +
           "\" }\n        Pass { Lighting Off " + blend + "\n            " + kSplatProgram +
           "\n        }\n    }\n    SubShader {\n        Tags { \"SplatCount\" = \"4\" \"Queue\" = \"" + queue +
           "\" }\n        Pass { Lighting Off " + blend +
           " SetTexture [_Splat0] { combine texture } }\n    }\n}\n";
}

const char kBillboardTree[] = R"SHADER(// Tree billboards: the corners move along the camera's right and up by the second texture
// coordinate; the imposter atlas gives the colour.
Shader "Hidden/TerrainEngine/BillboardTree" {
    Properties { _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Transparent-100" }
        Pass {
            Lighting Off Cull Off
            Program "vp" { SubProgram "gles " { "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
out highp vec2 vUV;
void main() {
    highp vec4 position = _glesVertex;
    position.xyz += _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x + vec3(0.0, _glesMultiTexCoord1.y, 0.0);
    gl_Position = glstate_matrix_mvp * position;
    vUV = vec2(_glesMultiTexCoord0.x, step(0.0, _glesMultiTexCoord0.y));
}
#endif
#ifdef FRAGMENT
in highp vec2 vUV;
uniform sampler2D _MainTex;
out lowp vec4 _glesFragColor;
void main() { _glesFragColor = texture(_MainTex, vUV); }
#endif
" SetTexture [_MainTex] 2D } }
        }
    }
    SubShader { Pass { Lighting Off Cull Off SetTexture [_MainTex] { combine texture } } }
}
)SHADER";

const char kTreeFlatColor[] = R"SHADER(// A terrain tree's material: one flat colour, with the cutoff tree shaders have.
Shader "Test/Tree Flat Color" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) _Cutoff ("Cutoff", Range(0, 1)) = 0.5 _MainTex ("Base", 2D) = "white" {} }
    Dependency "BillboardShader" = "Hidden/TerrainEngine/BillboardTree"
    SubShader { Tags { "Queue" = "Geometry" } Pass { Cull Off Lighting Off Color [_Color] } }
}
)SHADER";

const char kDiffuse[] = R"SHADER(// The base map and fallback shader: the texture times the colour, unlit.
Shader "Diffuse" {
    Properties { _Color ("Main Color", Color) = (1, 1, 1, 1) _MainTex ("Base (RGB)", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Geometry" }
        Pass { Lighting Off SetTexture [_MainTex] { constantColor [_Color] combine texture * constant } }
    }
}
)SHADER";

std::string DetailShader(const std::string& name)
{
    return "// A detail layer: the atlas texture times the vertex colour, unlit, cut out below half alpha.\n"
           "Shader \"" + name + "\" {\n"
           "    Properties { _MainTex (\"Base (RGB) Alpha (A)\", 2D) = \"white\" {} _Cutoff (\"Cutoff\", Float) = 0.5 }\n"
           "    SubShader {\n"
           "        Tags { \"Queue\" = \"Geometry+200\" }\n"
           "        Pass { Cull Off Lighting Off AlphaTest Greater [_Cutoff]\n"
           "            BindChannels { Bind \"Vertex\", vertex Bind \"Color\", color Bind \"TexCoord\", texcoord }\n"
           "            SetTexture [_MainTex] { combine texture * primary } }\n"
           "    }\n}\n";
}

const std::map<std::string, std::string>& Texts()
{
    static const std::map<std::string, std::string> texts = {
        {"Diffuse", kDiffuse},
        {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
         SplatShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Geometry-100", "",
                     "Dependency \"AddPassShader\" = \"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass\"\n    "
                     "Dependency \"BaseMapShader\" = \"Diffuse\"")},
        {"Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
         SplatShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "Geometry-99", "Blend One One", "")},
        {"Hidden/TerrainEngine/BillboardTree", kBillboardTree},
        {"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
         DetailShader("Hidden/TerrainEngine/Details/BillboardWavingDoublePass")},
        {"Hidden/TerrainEngine/Details/Vertexlit", DetailShader("Hidden/TerrainEngine/Details/Vertexlit")},
        {"Hidden/TerrainEngine/Details/WavingDoublePass", DetailShader("Hidden/TerrainEngine/Details/WavingDoublePass")},
        {"Test/Tree Flat Color", kTreeFlatColor},
    };
    return texts;
}
}  // namespace

std::string TerrainShaderText(const std::string& name)
{
    auto found = Texts().find(name);
    return found != Texts().end() ? found->second : std::string();
}

std::vector<std::string> TerrainShaderNames()
{
    std::vector<std::string> names;
    for (const auto& entry : Texts())
        names.push_back(entry.first);
    return names;
}
}  // namespace proceduralterrain
