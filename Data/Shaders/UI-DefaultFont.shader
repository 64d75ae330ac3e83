// The canvas's text shader: the vertex colour, its alpha times the glyph texture's alpha.
Shader "UI/Default Font" {
    Properties {
        _MainTex ("Font Texture", 2D) = "white" {}
        _StencilCompare ("Stencil Comparison", Float) = 8
        _Stencil ("Stencil ID", Float) = 0
        _StencilOp ("Stencil Operation", Float) = 0
        _StencilWriteMask ("Stencil Write Mask", Float) = 255
        _StencilReadMask ("Stencil Read Mask", Float) = 255
        _ColorMask ("Color Mask", Float) = 15
    }
    SubShader {
        Tags { "Queue" = "Transparent" "RenderType" = "Transparent" }
        Stencil {
            Ref [_Stencil]
            Comp [_StencilCompare]
            Pass [_StencilOp]
            ReadMask [_StencilReadMask]
            WriteMask [_StencilWriteMask]
        }
        Cull Off Lighting Off ZWrite Off
        ZTest [zelvo_GUIZTestMode]
        Blend SrcAlpha OneMinusSrcAlpha
        ColorMask [_ColorMask]
        Pass {
            BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
            SetTexture [_MainTex] { combine primary, texture * primary }
        }
    }
}
