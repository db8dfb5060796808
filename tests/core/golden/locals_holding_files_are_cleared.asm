@head
$N_4\tEQU\t0\t;N
$N_5\tEQU\t2\t;F
$N_6\tEQU\t0\t;K
$N_7\tEQU\t2\t;B
$N_8\tEQU\t4\t;X
$N_9\tEQU\t4\t;G
$N_10\tEQU\t0\t;N
$N_11\tEQU\t2\t;C
$N_13\tEQU\t[bp-146]\t;T
; source line 13
$N_12\tproc\tnear\t;PA
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,146
; clear local area for file
\tadd\tsp,146
\tmov\tcx,146
\tsar\tcx,1
\tmov\tax,0
$L_14:
\tpush\tax
\tloop\t$L_14
\tsub\tsp,$W_12
; source line 14
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_12\tendp\t;PA
$W_12\tEQU\t0
$N_16\tEQU\t[bp-150]\t;C
; source line 17
$N_15\tproc\tnear\t;PB
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,150
; clear local area for file
\tadd\tsp,150
\tmov\tcx,150
\tsar\tcx,1
\tmov\tax,0
$L_17:
\tpush\tax
\tloop\t$L_17
\tsub\tsp,$W_15
; source line 18
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_15\tendp\t;PB
$W_15\tEQU\t0
$N_19\tEQU\t[bp-78]\t;S
; source line 21
$N_18\tproc\tnear\t;PV
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,78
; clear local area for file
\tadd\tsp,78
\tmov\tcx,78
\tsar\tcx,1
\tmov\tax,0
$L_20:
\tpush\tax
\tloop\t$L_20
\tsub\tsp,$W_18
; source line 22
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_18\tendp\t;PV
$W_18\tEQU\t0
$N_22\tEQU\t[bp-4]\t;R
$N_23\tEQU\t[bp-6]\t;Q
$N_24\tEQU\t[bp-12]\t;Z
; source line 25
$N_21\tproc\tnear\t;PN
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,12
\tsub\tsp,$W_21
; source line 26
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_21\tendp\t;PN
$W_21\tEQU\t0
; source line 27
@main_prologue_3
; source line 28
@main_epilogue_3
@no_globals
