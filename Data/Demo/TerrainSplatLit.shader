// The terrain demo's splats: up to four layers blended by the alpha map's weights, each repeated by its
// tile size, shaded by a light from above and behind the viewer on the surface's own facets (their
// normal from the screen derivatives of the view position), so that the ramp reads as a slope. Other
// devices than OpenGL ES 3.0 draw the first splat unlit.
Shader "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" {
    Properties {
        _Control ("Control (RGBA)", 2D) = "red" {}
        _Splat3 ("Layer 3 (A)", 2D) = "white" {}
        _Splat2 ("Layer 2 (B)", 2D) = "white" {}
        _Splat1 ("Layer 1 (G)", 2D) = "white" {}
        _Splat0 ("Layer 0 (R)", 2D) = "white" {}
        _MainTex ("BaseMap (RGB)", 2D) = "white" {}
    }
    Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
    Dependency "BaseMapShader" = "Diffuse"
    SubShader {
        Tags { "SplatCount" = "4" "Queue" = "Geometry-100" }
        Pass { Lighting Off
            Program "vp" { SubProgram "gles " { "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
out highp vec2 vUV;
out highp vec3 vView;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vUV = _glesMultiTexCoord0.xy;
    vView = (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
in highp vec2 vUV;
in highp vec3 vView;
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 weights = texture(_Control, vUV);
    lowp vec4 colour = weights.r * texture(_Splat0, vUV * _Splat0_ST.xy + _Splat0_ST.zw) +
                       weights.g * texture(_Splat1, vUV * _Splat1_ST.xy + _Splat1_ST.zw) +
                       weights.b * texture(_Splat2, vUV * _Splat2_ST.xy + _Splat2_ST.zw) +
                       weights.a * texture(_Splat3, vUV * _Splat3_ST.xy + _Splat3_ST.zw);
    highp vec3 normal = normalize(cross(dFdx(vView), dFdy(vView)));
    if (normal.z < 0.0) normal = -normal;
    highp float light = 0.45 + 0.55 * max(dot(normal, normalize(vec3(0.35, 0.75, 0.55))), 0.0);
    _glesFragColor = vec4(colour.rgb * light, 1.0);
}
#endif
" SetTexture [_Control] 2D SetTexture [_Splat0] 2D SetTexture [_Splat1] 2D SetTexture [_Splat2] 2D SetTexture [_Splat3] 2D } }
        }
    }
    SubShader {
        Tags { "SplatCount" = "4" "Queue" = "Geometry-100" }
        Pass { Lighting Off SetTexture [_Splat0] { combine texture } }
    }
}
