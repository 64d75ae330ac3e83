// The demo's glow: the glow's own colour (the texel of "_MainTex") wherever its level, the alpha of
// "_Color", times the texel's alpha is above one half, and nothing elsewhere: a colour that shows and
// hides as the level rises and falls, in the outline of the drawing it is cut from.
Shader "Demo/Glow" {
    Properties { _Color ("Level", Color) = (1, 1, 1, 1) _MainTex ("Glow", 2D) = "white" {} }
    SubShader {
        Tags { "Queue" = "Geometry" }
        Pass {
            Cull Off Lighting Off
            AlphaTest Greater 0.5
            Color [_Color]
            SetTexture [_MainTex] { combine texture, texture * primary }
        }
    }
}
