@head
; source line 2
@main_prologue_3
; source line 2
@main_epilogue_3
\textrn\t_writeln:near
_DATA\tsegment
@std_files
_main_data_end\tdb\t0
_DATA\tends
STACK\tsegment\tpara stack 'STACK'
\tdb\t64793 dup(?)
STACK\tends
\tend\t_vedevorov
