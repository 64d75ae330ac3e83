// The demo's unlit flat colour: every pixel of the mesh in "_Color".
Shader "Demo/Flat Color" {
    Properties { _Color ("Color", Color) = (1, 1, 1, 1) }
    SubShader {
        Tags { "Queue" = "Geometry" }
        Pass {
            Cull Off Lighting Off
            Color [_Color]
        }
    }
}
