@head
; source line 1
@main_prologue_3
; source line 1
@main_epilogue_3
@no_globals
