@head
; source line 3
$N_5\tproc\tnear\t;Q
\tpush\tbp
\tmov\tbp,sp
\tsub\tsp,$W_5
; source line 3
\tmov\tsp,bp
\tpop\tbp
\tret\t2
$N_5\tendp\t;Q
$W_5\tEQU\t0
