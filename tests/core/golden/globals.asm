@head
; source line 5
@main_prologue_3
; source line 5
@main_epilogue_3
_DATA\tsegment
@std_files
$N_4\tdb\t0\t;C
$N_5\tdd\t0.0\t;R
$N_6\tdb\t10 dup(0)\t;A
$N_7\tdb\t32 dup(0)\t;S
$N_8\tdb\t73 dup(0)\t;T
$N_9\tdw\t0\t;B
$N_10\tdw\t0\t;SC
$N_11\tdw\t0\t;PTR
$N_12\tdb\t74 dup(0)\t;F
$N_13\tdb\t6 dup(0)\t;REC
$N_14\tdw\t0\t;I
$N_15\tdw\t0\t;ERR
$F_17\tdd\t1.000000e+05
$F_16\tdd\t1.500000e+00
$S_19\tdb\t-95\t;ก
\tdb\t 90\t;Z
$S_18\tdb\t 65\t;A
\tdb\t 66\t;B
_main_data_end\tdb\t0
_DATA\tends
STACK\tsegment\tpara stack 'STACK'
\tdb\t64571 dup(?)
STACK\tends
\tend\t_vedevorov
