@head
; source line 3
@main_prologue_3
; source line 3
	lea	bx,$N_4	;R
	mov	ax,2304
	mov	WORD PTR [bx],ax
	lea	ax,$S_5
	mov	WORD PTR [bx+6],ax
	mov	ax,ds
	mov	WORD PTR [bx+14],ax
; source line 4
	mov	ax,33
	push	ax
	lea	ax,$N_4	;R
	push	ax
	call	_intr
; source line 5
	call	_rand
@writeln_integer
@main_epilogue_3
	extrn	_write_integer:near
	extrn	_writeln:near
	extrn	_rand:near
	extrn	_intr:near
_DATA	segment
@std_files
$N_4	db	20 dup(0)	;R
$S_5	db	 72	;H
	db	105	;i
	db	 36	;$
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64770 dup(?)
STACK	ends
	end	_vedevorov
