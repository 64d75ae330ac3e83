// The terrain's surface strip, unlit: the first layer's texture, premultiplied, over the fill. Its
// coordinates are the strip's second ones, (length along the line, 1 on the line to 0 at the outer
// edge), which the material's texture scale turns into the layer's repeat; a pass without programs
// draws alike on every device. The control texture and the other layers stay on the material.
Shader "Terrain/Surface" {
    Properties {
        _Control ("Control (RGBA)", 2D) = "red" {}
        _Layer0 ("Layer 0 (R)", 2D) = "white" {}
        _Layer1 ("Layer 1 (G)", 2D) = "white" {}
        _Layer2 ("Layer 2 (B)", 2D) = "white" {}
        _Layer3 ("Layer 3 (A)", 2D) = "white" {}
        _LayerParams0 ("Layer 0 (1 / length, width, flag, value)", Vector) = (1, 1, 0, 0.3)
        _LayerParams1 ("Layer 1 (1 / length, width, flag, value)", Vector) = (1, 1, 0, 0.3)
        _LayerParams2 ("Layer 2 (1 / length, width, flag, value)", Vector) = (1, 1, 0, 0.3)
        _LayerParams3 ("Layer 3 (1 / length, width, flag, value)", Vector) = (1, 1, 0, 0.3)
        _ControlWidth ("Control width", Float) = 1
        _ControlInvWidth ("Control inverse width", Float) = 1
        _ControlHalfTexel ("Control half texel", Float) = 0.5
    }
    SubShader {
        Tags { "Queue" = "Transparent" }
        Pass {
            Cull Off Lighting Off
            ZWrite Off
            Blend One OneMinusSrcAlpha ColorMask RGB
            BindChannels { Bind "Vertex", vertex Bind "Texcoord1", texcoord }
            SetTexture [_Layer0] { combine texture }
        }
    }
}
