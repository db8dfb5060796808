@head
; source line 3
@main_prologue_3
; source line 3
	lea	ax,$N_4	;F
	push	ax
	mov	ax,1
	push	ax
	lea	ax,$S_6
	push	ax
	mov	ax,12
	push	ax
	call	_assign_string_name
; source line 4
	lea	ax,$N_4	;F
	push	ax
	mov	ax,1
	push	ax
	call	_rewrite
; source line 5
	lea	ax,$N_4	;F
	push	ax
	lea	ax,$S_7
	push	ax
	mov	ax,5
	push	ax
	mov	ax,5
	push	ax
	call	_write_string
	call	_writeln
; source line 6
	lea	ax,$N_4	;F
	push	ax
	mov	ax,1
	push	ax
	call	_close
; source line 7
	lea	ax,$N_4	;F
	push	ax
	mov	ax,1
	push	ax
	mov	ax,1	; text file
	push	ax
	call	_reset
; source line 8
$L_8:
	lea	ax,$N_4	;F
	push	ax
	call	_eoln
	xor	ax,1h
	cmp	ax,1h
	je	$L_9
	jmp	$L_10
$L_9:
	lea	ax,$N_4	;F
	push	ax
	lea	ax,$N_5	;C
	push	ax
	call	_read_char
	pop	ax
	lea	bx,$N_5	;C
	sub	ax,ax
	mov	al,BYTE PTR [bx]
	lea	bx,$N_2	;OUTPUT
	push	bx
	push	ax
	mov	ax,1
	push	ax
	call	_write_char
	pop	ax
	jmp	$L_8
$L_10:
	lea	ax,$N_2	;OUTPUT
	push	ax
	call	_writeln
@main_epilogue_3
	extrn	_assign_string_name:near
	extrn	_reset:near
	extrn	_rewrite:near
	extrn	_close:near
	extrn	_read_char:near
	extrn	_eoln:near
	extrn	_write_char:near
	extrn	_write_string:near
	extrn	_writeln:near
_DATA	segment
@std_files
$N_4	db	73 dup(0)	;F
$N_5	db	0	;C
$S_6	db	114	;r
	db	117	;u
	db	110	;n
	db	 56	;8
	db	 54	;6
	db	108	;l
	db	105	;i
	db	 98	;b
	db	 46	;.
	db	116	;t
	db	109	;m
	db	112	;p
$S_7	db	104	;h
	db	101	;e
	db	108	;l
	db	108	;l
	db	111	;o
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64702 dup(?)
STACK	ends
	end	_vedevorov
