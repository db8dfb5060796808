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
; source line 3
_main	proc	near
	push	bp
	mov	bp,sp
	sub	sp,$W_3
	lea	ax,_main_data_end
	push	ax
	call	_init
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
	extrn	_rand:near
	extrn	_intr:near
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
