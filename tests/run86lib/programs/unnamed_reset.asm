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
; source line 5
	lea	bx,$N_2	;OUTPUT
	push	bx
	lea	ax,$N_4	;F
	push	ax
	mov	ax,1
	push	ax
	call	_eof
	push	ax
	mov	ax,1
	push	ax
	call	_write_boolean
	call	_writeln
@main_epilogue_3
	extrn	_reset:near
	extrn	_eof:near
	extrn	_write_boolean:near
	extrn	_writeln:near
_DATA	segment
@std_files
$N_4	db	73 dup(0)	;F
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64720 dup(?)
STACK	ends
	end	_vedevorov
