// GUI backgrounds and images cut off at the visible area: the texture times the vertex colour, its
// alpha times the clip texture's, whose coordinates come from the position through the clip matrix.
Shader "Hidden/Internal-GUITextureClip" {
    Properties {
        _MainTex ("Texture", 2D) = "white" {}
        _GUIClipTexture ("Clip Texture", 2D) = "" { TexGen ObjectLinear }
    }
    SubShader {
        Tags { "ForceSupported" = "True" }
        Cull Off Lighting Off ZWrite Off ZTest Always Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB
        BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
        Pass {
            SetTexture [_MainTex] { combine texture * primary }
            SetTexture [_GUIClipTexture] { Matrix [_GUIClipTextureMatrix] combine previous, previous * texture }
        }
    }
}
