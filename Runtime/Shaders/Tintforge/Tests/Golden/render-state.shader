Shader "State" {
    SubShader {
        Pass {
            ZTest On ZWrite [_ZWrite] AlphaTest Greater 0.5 AlphaToMask On
            Blend One One, Zero One BlendOp RevSub, LogicalOr ColorMask RGB Offset -1, [_Units]
            Lighting On SeparateSpecular On ColorMaterial Emission Color [_Tint]
            Material { Diffuse (1, 0, 0) Shininess [_Shine] Emission ([_E], 0, 0, 1) }
            Fog { Mode Global Color (0, 0, 0, 0) }
            Stencil { Ref 2 ReadMask 7 WriteMask [_W] Comp Equal Pass Replace Fail Zero ZFail IncrWrap
                      CompFront Less PassFront Keep CompBack Greater FailBack Invert }
            BindChannels { Bind "Vertex", vertex Bind "normal", normal Bind "texcoord1", texcoord0 }
            GpuProgramID 42
        }
        Pass { ZTest Off AlphaTest Off Blend Off Cull Front Fog { Mode Exp2 Density 0.1 Range 1, 50 } }
    }
}
