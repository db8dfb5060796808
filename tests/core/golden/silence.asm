@head
; source line 2
@main_prologue_3
; source line 2
\tmov\tax,1
