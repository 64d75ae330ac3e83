// The demo's drawn sprites in a tint: the atlas's premultiplied texels times "_Color" over what is
// behind (a grey tint greys a sprite out, a red one reddens white glyphs); the frame keeps its alpha.
Shader "Demo/Atlas Tinted" {
    Properties { _Color ("Tint", Color) = (1, 1, 1, 1) _MainTex ("Atlas", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off Lighting Off
            ZWrite Off
            Blend One OneMinusSrcAlpha ColorMask RGB
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
        }
    }
}
