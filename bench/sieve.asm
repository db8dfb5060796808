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
; source line 4
_main	proc	near
	push	bp
	mov	bp,sp
	sub	sp,$W_3
	lea	ax,_main_data_end
	push	ax
	call	_init
; source line 5
	mov	ax,1
	mov	WORD PTR $N_8,ax	;PASS
$L_9:
	mov	ax,100
	cmp	WORD PTR $N_8,ax	;PASS
	jle	$L_10
	jmp	$L_11
$L_10:
; source line 6
; source line 7
	lea	ax,$N_7	;COUNT
	push	ax
	mov	ax,0
	pop	bx
	mov	WORD PTR [bx],ax
; source line 8
	mov	ax,0
	mov	WORD PTR $N_5,ax	;I
$L_12:
	mov	ax,8190
	cmp	WORD PTR $N_5,ax	;I
	jle	$L_13
	jmp	$L_14
$L_13:
; source line 8
	lea	ax,$N_4	;FLAGS
	push	ax
	lea	bx,$N_5	;I
	mov	ax,WORD PTR [bx]
	mov	dx,2
	imul	dx
	pop	dx
	add	dx,ax
	push	dx
	mov	ax,1
	pop	bx
	mov	WORD PTR [bx],ax
	inc	WORD PTR $N_5	;I
	jmp	$L_12
$L_14:
	mov	WORD PTR $N_5,'??'	;I
; source line 9
	mov	ax,0
	mov	WORD PTR $N_5,ax	;I
$L_15:
	mov	ax,8190
	cmp	WORD PTR $N_5,ax	;I
	jle	$L_16
	jmp	$L_17
$L_16:
; source line 10
	lea	ax,$N_4	;FLAGS
	push	ax
	lea	bx,$N_5	;I
	mov	ax,WORD PTR [bx]
	mov	dx,2
	imul	dx
	pop	dx
	add	dx,ax
	push	dx
	pop	bx
	mov	ax,WORD PTR [bx]
	cmp	ax,1h
	je	$L_18
	jmp	$L_19
$L_18:
; source line 11
; source line 12
	lea	ax,$N_6	;K
	push	ax
	lea	bx,$N_5	;I
	mov	ax,WORD PTR [bx]
	push	ax
	lea	bx,$N_5	;I
	mov	ax,WORD PTR [bx]
	pop	dx
	add	ax,dx
	push	ax
	mov	ax,3
	pop	dx
	add	ax,dx
	pop	bx
	mov	WORD PTR [bx],ax
; source line 13
$L_20:
	lea	bx,$N_6	;K
	mov	ax,WORD PTR [bx]
	push	ax
	mov	ax,8190
	pop	dx
	cmp	dx,ax
	mov	ax,1
	jle	$L_21
	sub	ax,ax
$L_21:
	cmp	ax,1h
	je	$L_22
	jmp	$L_23
$L_22:
; source line 14
; source line 15
	lea	ax,$N_4	;FLAGS
	push	ax
	lea	bx,$N_6	;K
	mov	ax,WORD PTR [bx]
	mov	dx,2
	imul	dx
	pop	dx
	add	dx,ax
	push	dx
	mov	ax,0
	pop	bx
	mov	WORD PTR [bx],ax
; source line 16
	lea	ax,$N_6	;K
	push	ax
	lea	bx,$N_6	;K
	mov	ax,WORD PTR [bx]
	push	ax
	lea	bx,$N_5	;I
	mov	ax,WORD PTR [bx]
	pop	dx
	add	ax,dx
	push	ax
	lea	bx,$N_5	;I
	mov	ax,WORD PTR [bx]
	pop	dx
	add	ax,dx
	push	ax
	mov	ax,3
	pop	dx
	add	ax,dx
	pop	bx
	mov	WORD PTR [bx],ax
	jmp	$L_20
$L_23:
; source line 18
	lea	ax,$N_7	;COUNT
	push	ax
	lea	bx,$N_7	;COUNT
	mov	ax,WORD PTR [bx]
	push	ax
	mov	ax,1
	pop	dx
	add	ax,dx
	pop	bx
	mov	WORD PTR [bx],ax
$L_19:
	inc	WORD PTR $N_5	;I
	jmp	$L_15
$L_17:
	mov	WORD PTR $N_5,'??'	;I
	inc	WORD PTR $N_8	;PASS
	jmp	$L_9
$L_11:
	mov	WORD PTR $N_8,'??'	;PASS
; source line 21
	lea	bx,$N_7	;COUNT
	mov	ax,WORD PTR [bx]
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
$N_4	db	16382 dup(0)	;FLAGS
$N_5	dw	0	;I
$N_6	dw	0	;K
$N_7	dw	0	;COUNT
$N_8	dw	0	;PASS
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	48403 dup(?)
STACK	ends
	end	_vedevorov
