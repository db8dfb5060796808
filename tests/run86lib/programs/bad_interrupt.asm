@head
; source line 3
@main_prologue_3
; source line 5
	mov	ax,19
	push	ax
	lea	ax,$N_4	;R
	push	ax
	call	_intr
@main_epilogue_3
	extrn	_intr:near
_DATA	segment
@std_files
$N_4	db	20 dup(0)	;R
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64773 dup(?)
STACK	ends
	end	_vedevorov
