// The demo's fading pictures: the texel of "_MainTex" times "_Color", blended over what is behind
// by its alpha; the frame keeps its alpha.
Shader "Demo/Tinted Texture" {
    Properties { _Color ("Tint", Color) = (1, 1, 1, 1) _MainTex ("Picture", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off Lighting Off
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
        }
    }
}
