// The demo's unlit sprites: every pixel the texel of "_MainTex" under it, untinted.
Shader "Demo/Atlas" {
    Properties { _MainTex ("Atlas", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Geometry" }
        Pass {
            Cull Off Lighting Off
            SetTexture [_MainTex] { combine texture }
        }
    }
}
