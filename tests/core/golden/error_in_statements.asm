@head
; source line 1
@main_prologue_3
