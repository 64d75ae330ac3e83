-.5 7. 1e3 +1 [_Color] [Enum(A, B)] [ x] #linex
"a string
spanning three
lines" after /* a /* b */ c */ d
#LINE 40
forty
#line 4 2
fortytwo // comment
#warning Check this
#error Broken here
cr
