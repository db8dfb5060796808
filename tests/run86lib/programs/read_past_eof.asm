@head
; source line 3
@main_prologue_3
; source line 3
@read_integer_i
@main_epilogue_3
	extrn	_read_integer:near
_DATA	segment
@std_files
$N_4	dw	0	;I
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64791 dup(?)
STACK	ends
	end	_vedevorov
