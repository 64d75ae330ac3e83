// The demo's drawn lines: the texel of "_MainTex" times the line's vertex colour, blended over what
// is behind by its alpha, so a line fades out as its colour's alpha falls; the frame keeps its alpha.
Shader "Demo/Line Sprite" {
    Properties { _MainTex ("Line", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off Lighting Off
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB
            BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
            SetTexture [_MainTex] { combine texture * primary }
        }
    }
}
