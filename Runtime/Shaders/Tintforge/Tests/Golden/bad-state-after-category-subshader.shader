Shader "Bad" { Category { SubShader { Pass { } } Cull Off } }
