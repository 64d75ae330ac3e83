// The default font's shader: the vertex colour, its alpha times the glyph texture's alpha, blended
// over what is behind; the frame keeps its alpha.
Shader "GUI/Text Shader" {
    Properties {
        _MainTex ("Font Texture", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue" = "Transparent" "IgnoreProjector" = "True" "RenderType" = "Transparent" }
        Cull Off Lighting Off ZWrite Off Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB
        BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
        Pass {
            SetTexture [_MainTex] { combine primary, texture * primary }
        }
    }
}
