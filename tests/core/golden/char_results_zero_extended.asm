@head
; source line 7
$N_4\tproc\tnear\t;FC
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,4
\tsub\tsp,$W_4
; source line 8
\tsub\tax,ax
\tmov\tal,BYTE PTR [bp-4]
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_4\tendp\t;FC
$W_4\tEQU\t0
; source line 10
$N_5\tproc\tnear\t;FL
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,4
\tsub\tsp,$W_5
; source line 11
\tsub\tax,ax
\tmov\tal,BYTE PTR [bp-4]
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_5\tendp\t;FL
$W_5\tEQU\t0
; source line 13
$N_6\tproc\tnear\t;FI
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,4
\tsub\tsp,$W_6
; source line 14
\tmov\tax,WORD PTR [bp-4]  ; RETURN VALUE
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_6\tendp\t;FI
$W_6\tEQU\t0
; source line 16
$N_7\tproc\tnear\t;FS
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,4
\tsub\tsp,$W_7
; source line 17
\tmov\tax,WORD PTR [bp-4]  ; RETURN VALUE
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_7\tendp\t;FS
$W_7\tEQU\t0
; source line 19
$N_8\tproc\tnear\t;FB
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,4
\tsub\tsp,$W_8
; source line 20
\tmov\tax,WORD PTR [bp-4]  ; RETURN VALUE
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_8\tendp\t;FB
$W_8\tEQU\t0
$N_10\tEQU\t[bp+6]\t;C
$N_11\tEQU\t[bp-6]\t;X
; source line 23
$N_9\tproc\tnear\t;FD
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,4
\tsub\tsp,2
\tsub\tsp,$W_9
; source line 24
\tsub\tax,ax
\tmov\tal,BYTE PTR [bp-4]
\tmov\tsp,bp
\tpop\tbp
\tret\t4
$N_9\tendp\t;FD
$W_9\tEQU\t0
; source line 25
@main_prologue_3
; source line 26
@main_epilogue_3
@no_globals
