Shader "Bad" { SubShader { Pass { SetTexture [_A] ZWrite Off } } }
