@head
; source line 3
@main_prologue_3
; source line 6
$L_5:
; source line 7
	lea	ax,$N_4	;P
	push	ax
	mov	ax,1000
	push	ax
	call	_new
	mov	ax,0
	cmp	ax,1h
	je	$L_6
	jmp	$L_5
$L_6:
@main_epilogue_3
	extrn	_new:near
_DATA	segment
@std_files
$N_4	dw	0	;P
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64791 dup(?)
STACK	ends
	end	_vedevorov
