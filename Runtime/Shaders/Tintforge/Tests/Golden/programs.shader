Shader "Programs" {
    SubShader {
        Program "vp" { SubProgram "gles " { "!!GLES dropped by the later block" } }
        Pass {
            Program "vp" {
                SubProgram "gles " {
                    Keywords { "SPOT" "SHADOWS_SCREEN" }
                    Bind "vertex" Vertex
                    "!!GLES vertex"
                    Float 0 [_F] Vector 1 [_V] Vector 2 [_V3] 3 ScalarInt 3 [_I] VectorBool 4 [_B] 2
                    ScalarHalf 5 [_H] VectorShort 6 [_S] 3 Matrix 7 [_M] MatrixHalf 8 [_MH] 3
                    SetTexture 0 [_T0] 2D 4 SetTexture 1 [_T1] Cube SetTexture [_T2] 3D
                    ConstBuffer "cb" 20 Vector 0 [_InCB] Matrix 16 [_MatInCB] BindCB "cb" 2 SetBuffer 0 [_Buf]
                }
                SubProgram "d3d9 " { "dropped on the OpenGL ES 2.0 device" }
                SubProgram { "!!GLES kept without a platform" }
            }
            Program "fp" { SubProgram "glesdesktop " { "dropped: gles has a trailing blank" } }
        }
    }
}
