@head
; source line 3
@main_prologue_3
; source line 3
	lea	ax,$N_4	;P
	push	ax
	mov	ax,2
	push	ax
	call	_new
; source line 4
	lea	bx,$N_4	;P
	mov	ax,WORD PTR [bx]
	push	ax
	mov	ax,42
	pop	bx
	mov	WORD PTR [bx],ax
; source line 5
	lea	bx,$N_4	;P
	mov	ax,WORD PTR [bx]
	mov	bx,ax
	mov	ax,WORD PTR [bx]
@writeln_integer
; source line 6
	lea	ax,$N_4	;P
	push	ax
	mov	ax,2
	push	ax
	call	_dispose
; source line 7
	lea	ax,$N_4	;P
	push	ax
	mov	ax,2
	push	ax
	call	_dispose
@main_epilogue_3
	extrn	_write_integer:near
	extrn	_writeln:near
	extrn	_new:near
	extrn	_dispose:near
_DATA	segment
@std_files
$N_4	dw	0	;P
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64791 dup(?)
STACK	ends
	end	_vedevorov
