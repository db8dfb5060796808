@head
; source line 3
@main_prologue_3
; source line 3
	lea	ax,$N_5	;SUM
	push	ax
	mov	ax,0
	pop	bx
	mov	WORD PTR [bx],ax
; source line 4
$L_6:
	lea	ax,$N_1	;INPUT
	push	ax
	mov	ax,1
	push	ax
	call	_eof
	xor	ax,1h
	cmp	ax,1h
	je	$L_7
	jmp	$L_8
$L_7:
; source line 5
@read_integer_i
; source line 6
	lea	ax,$N_5	;SUM
	push	ax
	lea	bx,$N_5	;SUM
	mov	ax,WORD PTR [bx]
	push	ax
	lea	bx,$N_4	;I
	mov	ax,WORD PTR [bx]
	pop	dx
	add	ax,dx
	pop	bx
	mov	WORD PTR [bx],ax
; source line 7
	lea	ax,$N_1	;INPUT
	push	ax
	call	_readln
	jmp	$L_6
$L_8:
; source line 8
	lea	bx,$N_5	;SUM
	mov	ax,WORD PTR [bx]
@writeln_integer
@main_epilogue_3
	extrn	_read_integer:near
	extrn	_readln:near
	extrn	_eof:near
	extrn	_write_integer:near
	extrn	_writeln:near
_DATA	segment
@std_files
$N_4	dw	0	;I
$N_5	dw	0	;SUM
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64789 dup(?)
STACK	ends
	end	_vedevorov
