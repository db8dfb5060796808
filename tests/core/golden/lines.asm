@head
; source line 4
@main_prologue_3
; source line 5
@main_epilogue_3
@no_globals
