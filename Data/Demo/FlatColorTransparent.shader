// The demo's see-through flat colour: "_Color" blended over what is behind by its alpha,
// which leaves the alpha of the frame as it was.
Shader "Demo/Flat Color Transparent" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 0.5) }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off Lighting Off
            ZWrite Off
            Blend SrcAlpha OneMinusSrcAlpha ColorMask RGB
            Color [_Color]
        }
    }
}
