@head
$N_6\tEQU\t[bp+6]\t;X
; source line 4
$N_5\tproc\tnear\t;QABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVW
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,$W_5
; source line 5
\tmov\tsp,bp
\tpop\tbp
\tret\t4
$N_5\tendp\t;QABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVW
$W_5\tEQU\t0
; source line 6
@main_prologue_3
; source line 7
@main_epilogue_3
_DATA\tsegment
@std_files
$N_4\tdw\t0\t;ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWX
_main_data_end\tdb\t0
_DATA\tends
STACK\tsegment\tpara stack 'STACK'
\tdb\t64791 dup(?)
STACK\tends
\tend\t_vedevorov
