Shader "Errors" { SubShader { Pass {
    Program "vp" { SubProgram "gles " { "!!GLES a" } }
    Program "vp" { SubProgram "gles " { "!!GLES b" } }
    Program "xp" { }
    BindChannels { Bind "COLOR", normal }
} } }
#error stops the token stream
