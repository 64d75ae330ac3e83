// The demo's text shadows: "_Color" where the font texture has a glyph, by the glyph's coverage,
// blended over what is behind; the frame keeps its alpha.
Shader "Demo/Text Shadow" {
    Properties { _Color ("Shadow", Color) = (0, 0, 0, 0.6) _MainTex ("Font Texture", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off Lighting Off
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB
            SetTexture [_MainTex] { constantColor [_Color] combine constant, texture * constant }
        }
    }
}
