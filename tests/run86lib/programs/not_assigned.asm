@head
; source line 3
@main_prologue_3
; source line 4
	lea	ax,$N_4	;F
	push	ax
	mov	ax,1
	push	ax
	mov	ax,1	; text file
	push	ax
	call	_reset
@main_epilogue_3
	extrn	_reset:near
_DATA	segment
@std_files
$N_4	db	73 dup(0)	;F
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64720 dup(?)
STACK	ends
	end	_vedevorov
