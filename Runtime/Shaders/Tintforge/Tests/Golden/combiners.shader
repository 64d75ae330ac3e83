Shader "Combiners" {
    SubShader {
        Pass {
            SetTexture [_A] { combine texture * primary }
            SetTexture [_A] { combine texture * primary Double, texture }
            SetTexture [_A] { combine previous + - texture }
            SetTexture [_A] { combine texture lerp(constant) previous constantColor [_C] }
            SetTexture [_A] { combine One - texture Dot3 primary alpha }
            SetTexture [_A] { combine texture * primary + constant Quad Matrix [_M] }
            SetTexture [_A] { combine texture * primary + - constant }
            SetTexture [_A] { combine texture * primary - constant } SetTexture [_A] { combine texture Dot3rgba primary }
            SetTexture [_A]
        }
    }
}
