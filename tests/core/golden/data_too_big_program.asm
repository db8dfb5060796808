@head
; source line 6
@main_prologue_3
; source line 7
@main_epilogue_3
_DATA\tsegment
@std_files
$N_4\tdb\t40000 dup(0)\t;A
