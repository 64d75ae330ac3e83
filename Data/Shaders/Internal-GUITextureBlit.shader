// Copies a texture into the GUI without blending: the texture times the vertex colour.
Shader "Hidden/Internal-GUITextureBlit" {
    Properties {
        _MainTex ("Texture", 2D) = "white" {}
    }
    SubShader {
        Tags { "ForceSupported" = "True" }
        Cull Off Lighting Off ZWrite Off ZTest Always Fog { Mode Off }
        BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
        Pass {
            SetTexture [_MainTex] { combine texture * primary }
        }
    }
}
