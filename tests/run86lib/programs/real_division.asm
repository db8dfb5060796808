@head
; source line 3
@main_prologue_3
; source line 4
	lea	ax,$N_4	;X
	push	ax
	mov	ax,WORD PTR $F_6
	mov	dx,WORD PTR $F_6+2
	push	dx
	push	ax
	lea	bx,$N_5	;Y
	mov	ax,WORD PTR [bx]
	mov	dx,WORD PTR [bx+2]
	push	dx
	push	ax
	call	_float_divide
	pop	bx
	mov	WORD PTR [bx],ax
	mov	WORD PTR [bx+2],dx
@main_epilogue_3
	extrn	_float_divide:near
_DATA	segment
@std_files
$N_4	dd	0.0	;X
$N_5	dd	0.0	;Y
$F_6	dd	1.000000e+00
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64781 dup(?)
STACK	ends
	end	_vedevorov
