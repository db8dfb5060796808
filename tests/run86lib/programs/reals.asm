@head
; source line 3
@main_prologue_3
; source line 3
	lea	ax,$N_4	;X
	push	ax
	mov	ax,WORD PTR $F_5
	mov	dx,WORD PTR $F_5+2
	push	dx
	push	ax
	mov	ax,WORD PTR $F_6
	mov	dx,WORD PTR $F_6+2
	push	dx
	push	ax
	call	_float_add
	pop	bx
	mov	WORD PTR [bx],ax
	mov	WORD PTR [bx+2],dx
; source line 4
	lea	bx,$N_4	;X
	mov	ax,WORD PTR [bx]
	mov	dx,WORD PTR [bx+2]
@writeln_real
; source line 5
	lea	bx,$N_4	;X
	mov	ax,WORD PTR [bx]
	mov	dx,WORD PTR [bx+2]
	lea	bx,$N_2	;OUTPUT
	push	bx
	push	dx
	push	ax
	mov	ax,8
	push	ax
	mov	ax,2
	push	ax
	call	_write_real
	call	_writeln
; source line 6
	mov	ax,WORD PTR $F_7
	mov	dx,WORD PTR $F_7+2
	push	dx
	push	ax
	call	_sqrt
@writeln_real
; source line 7
	lea	bx,$N_4	;X
	mov	ax,WORD PTR [bx]
	mov	dx,WORD PTR [bx+2]
	push	dx
	push	ax
	call	_round
@writeln_integer
; source line 8
	lea	bx,$N_4	;X
	mov	ax,WORD PTR [bx]
	mov	dx,WORD PTR [bx+2]
	push	dx
	push	ax
	call	_float_negate
@writeln_real
; source line 9
	mov	ax,7
	push	ax
	mov	ax,2
	push	ax
	call	_float_convert
	push	dx
	push	ax
	pop	ax
	pop	dx
	pop	bx
	push	dx
	push	ax
	push	bx
	call	_float_convert
	pop	bx
	pop	cx
	push	dx
	push	ax
	push	cx
	push	bx
	call	_float_divide
@writeln_real
@main_epilogue_3
	extrn	_float_add:near
	extrn	_float_convert:near
	extrn	_float_divide:near
	extrn	_float_negate:near
	extrn	_write_integer:near
	extrn	_write_real:near
	extrn	_writeln:near
	extrn	_sqrt:near
	extrn	_round:near
_DATA	segment
@std_files
$N_4	dd	0.0	;X
$F_5	dd	1.500000e+00
$F_6	dd	2.250000e+00
$F_7	dd	2.000000e+00
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64777 dup(?)
STACK	ends
	end	_vedevorov
