// The demo's drawn sprites: the atlas's premultiplied texels over what is behind, so that the
// drawings' soft edges and see-through parts blend; the frame keeps its alpha.
Shader "Demo/Atlas Blended" {
    Properties { _MainTex ("Atlas", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off Lighting Off
            ZWrite Off
            Blend One OneMinusSrcAlpha ColorMask RGB
            SetTexture [_MainTex] { combine texture }
        }
    }
}
