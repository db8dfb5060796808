@head
; source line 3
@main_prologue_3
; source line 3
@main_epilogue_3
\textrn\t_write_integer:near
\textrn\t_writeln:near
@road_data
