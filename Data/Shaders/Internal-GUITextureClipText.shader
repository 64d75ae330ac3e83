// GUI text cut off at the visible area: the colour "_Color", its alpha times the glyph texture's
// alpha and the clip texture's, whose coordinates come from the position through the clip matrix.
Shader "Hidden/Internal-GUITextureClipText" {
    Properties {
        _MainTex ("Font Texture", 2D) = "white" {}
        _Color ("Text Color", Color) = (1, 1, 1, 1)
        _GUIClipTexture ("Clip Texture", 2D) = "" { TexGen ObjectLinear }
    }
    SubShader {
        Tags { "ForceSupported" = "True" }
        Cull Off Lighting Off ZWrite Off ZTest Always Fog { Mode Off }
        Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB
        BindChannels { Bind "Vertex", vertex Bind "TexCoord", texcoord }
        Pass {
            SetTexture [_MainTex] { constantColor [_Color] combine constant, texture * constant }
            SetTexture [_GUIClipTexture] { Matrix [_GUIClipTextureMatrix] combine previous, previous * texture }
        }
    }
}
