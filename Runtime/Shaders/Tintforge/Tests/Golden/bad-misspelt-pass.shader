Shader "Bad" { SubShader { Passs { } } }
