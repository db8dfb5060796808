@head
; source line 3
@main_prologue_3
; source line 3
@main_epilogue_3
\textrn\t_write_integer:near
\textrn\t_writeln:near
_DATA\tsegment
@std_files
$N_4\tdw\t0\t;I
_main_data_end\tdb\t0
_DATA\tends
STACK\tsegment\tpara stack 'STACK'
\tdb\t64791 dup(?)
STACK\tends
\tend\t_vedevorov
