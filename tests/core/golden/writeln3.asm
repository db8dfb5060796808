@head
; source line 2
@main_prologue_3
; source line 2
@main_epilogue_3
\textrn\t_writeln:near
@no_globals
