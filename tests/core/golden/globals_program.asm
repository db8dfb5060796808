@head
; source line 12
@main_prologue_3
; source line 13
@main_epilogue_3
_DATA\tsegment
@std_files
$N_7\tdb\t0\t;C
$N_8\tdw\t0\t;I
$N_9\tdd\t0.0\t;R
$N_10\tdb\t73 dup(0)\t;T
$N_11\tdb\t10 dup(0)\t;A
$F_6\tdd\t1.000000e+05
$F_4\tdd\t1.500000e+00
$S_5\tdb\t 65\t;A
\tdb\t 66\t;B
_main_data_end\tdb\t0
_DATA\tends
STACK\tsegment\tpara stack 'STACK'
\tdb\t64693 dup(?)
STACK\tends
\tend\t_vedevorov
