@head
; source line 3
@main_prologue_3
; source line 3
	lea	ax,$N_4	;I
	push	ax
	mov	ax,2
	pop	bx
	mov	WORD PTR [bx],ax
; source line 4
	lea	bx,$N_4	;I
	mov	ax,WORD PTR [bx]
@writeln_integer
@main_epilogue_3
	extrn	_write_integer:near
	extrn	_writeln:near
_DATA	segment
@std_files
$N_4	dw	0	;I
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64791 dup(?)
STACK	ends
	end	_vedevorov
