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
; source line 4
	lea	ax,$N_4	;I
	push	ax
	mov	ax,2
	pop	bx
	mov	WORD PTR [bx],ax
; source line 4
	lea	bx,$N_4	;I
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
$N_4	dw	0	;I
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64791 dup(?)
STACK	ends
	end	_vedevorov
