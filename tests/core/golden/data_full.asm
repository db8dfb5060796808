@head
; source line 2
@main_prologue_3
; source line 2
@main_epilogue_3
_DATA\tsegment
@std_files
$N_4\tdb\t64792 dup(0)\t;A
_main_data_end\tdb\t0
_DATA\tends
STACK\tsegment\tpara stack 'STACK'
\tdb\t1 dup(?)
STACK\tends
\tend\t_vedevorov
