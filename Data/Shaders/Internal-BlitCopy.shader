// Copies "_MainTex" over the whole target: how image filters and the camera
// move an image from one texture to another.
Shader "Hidden/BlitCopy" {
    Properties {
        _MainTex ("Texture", 2D) = "white" {}
    }
    SubShader {
        Pass {
            ZTest Always Cull Off ZWrite Off Lighting Off Fog { Mode Off }
            SetTexture [_MainTex] { combine texture }
        }
    }
}
