@head
$N_5\tEQU\t[bp+10]\t;A
$N_6\tEQU\t[bp+6]\t;R
$N_7\tEQU\t[bp-74]\t;F
$N_8\tEQU\t[bp-76]\t;X
; source line 6
$N_4\tproc\tnear\t;Q
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,76
; clear local area for file
\tadd\tsp,76
\tmov\tcx,76
\tsar\tcx,1
\tmov\tax,0
$L_9:
\tpush\tax
\tloop\t$L_9
\tsub\tsp,$W_4
; source line 7
\tmov\tsp,bp
\tpop\tbp
\tret\t8
$N_4\tendp\t;Q
$W_4\tEQU\t0
$N_12\tEQU\t0\t;N
$N_13\tEQU\t2\t;F
$N_11\tEQU\t[bp-80]\t;REC
; source line 10
$N_10\tproc\tnear\t;G
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,4
\tsub\tsp,76
; clear local area for file
\tadd\tsp,76
\tmov\tcx,76
\tsar\tcx,1
\tmov\tax,0
$L_14:
\tpush\tax
\tloop\t$L_14
\tsub\tsp,$W_10
; source line 11
\tmov\tax,WORD PTR [bp-4]  ; RETURN VALUE
\tmov\tdx,WORD PTR [bp-2]  ; HIGH RETURN VALUE
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_10\tendp\t;G
$W_10\tEQU\t0
$N_16\tEQU\t[bp+6]\t;V
; source line 13
$N_15\tproc\tnear\t;H
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,4
\tsub\tsp,$W_15
; source line 14
\tmov\tax,WORD PTR [bp-4]  ; RETURN VALUE
\tmov\tsp,bp
\tpop\tbp
\tret\t4
$N_15\tendp\t;H
$W_15\tEQU\t0
; source line 15
@main_prologue_3
; source line 16
@main_epilogue_3
@no_globals
