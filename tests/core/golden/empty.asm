@head
; source line 1
@main_prologue_3
; source line 1
@main_epilogue_3
_DATA\tsegment
@std_files
_main_data_end\tdb\t0
_DATA\tends
STACK\tsegment\tpara stack 'STACK'
\tdb\t64793 dup(?)
STACK\tends
\tend\t_vedevorov
