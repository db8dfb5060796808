	.8087
_TEXT	segment	word public 'CODE'
_TEXT	ends
_DATA	segment	word public 'DATA'
_DATA	ends
STACK	segment	para stack 'STACK'
STACK	ends
DGROUP	group	_DATA,STACK
	assume	cs:_TEXT,ds:DGROUP,ss:DGROUP,es:DGROUP
	extrn	_init:near
	extrn	_exit:near
_TEXT	segment
_vedevorov:
	mov	ax,DGROUP
	mov	ds,ax
	mov	es,ax
	mov	ss,ax
	mov	sp,0
	call	_main
	mov	ax,0
	push	ax
	call	_exit
$N_5	EQU	[bp+6]	;N
; source line 3
$N_4	proc	near	;FACT
	push	bp
	mov	bp,sp
	sub	sp,4
	sub	sp,$W_4
; source line 4
	lea	bx,$N_5	;N
	mov	ax,WORD PTR [bx]
	push	ax
	mov	ax,1
	pop	dx
	cmp	dx,ax
	mov	ax,1
	jle	$L_6
	sub	ax,ax
$L_6:
	cmp	ax,1h
	je	$L_7
	jmp	$L_8
$L_7:
; source line 4
	lea	ax,[bp-4]	;RETURN VALUE
	push	ax
	mov	ax,1
	pop	bx
	mov	WORD PTR [bx],ax
	jmp	$L_9
$L_8:
; source line 4
	lea	ax,[bp-4]	;RETURN VALUE
	push	ax
	lea	bx,$N_5	;N
	mov	ax,WORD PTR [bx]
	push	ax
	lea	bx,$N_5	;N
	mov	ax,WORD PTR [bx]
	push	ax
	mov	ax,1
	pop	dx
	sub	dx,ax
	mov	ax,dx
	push	ax
	push	[bp+4]	;static link
	call	$N_4	;FACT
	pop	dx
	imul	dx
	pop	bx
	mov	WORD PTR [bx],ax
$L_9:
	mov	ax,WORD PTR [bp-4]  ; RETURN VALUE
	mov	sp,bp
	pop	bp
	ret	4
$N_4	endp	;FACT
$W_4	EQU	0
; source line 6
_main	proc	near
	push	bp
	mov	bp,sp
	sub	sp,$W_3
	lea	ax,_main_data_end
	push	ax
	call	_init
; source line 7
	mov	ax,7
	push	ax
	push	bp	;static link
	call	$N_4	;FACT
	lea	bx,$N_2	;OUTPUT
	push	bx
	push	ax
	mov	ax,7
	push	ax
	call	_write_integer
	call	_writeln
	mov	sp,bp
	pop	bp
	ret
_main	endp
$W_3	EQU	0
_TEXT	ends
	extrn	_write_integer:near
	extrn	_writeln:near
_DATA	segment
$N_1	db	' '	; INPUT file buffer
	dw	0	; file handle
	db	0	; eof flag
	db	0	; eoln flag
	db	2	; open_flag
	db	1	; terminal flag
	db	'CON'	; file name
	db	0
$N_2	db	' '	; OUTPUT file buffer
	dw	1	; file handle
	db	1	; eof flag
	db	0	; eoln flag
	db	3	; open_flag
	db	1	; terminal flag
	db	'CON'	; file name
	db	0
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64793 dup(?)
STACK	ends
	end	_vedevorov
