	.8086
	assume	cs:_TEXT,ds:DGROUP,ss:DGROUP
	extrn	_init:near,_exit:near,_write_integer:near,_writeln:near
_TEXT	segment	byte public 'CODE'
_vedevorov	proc	near
	mov	ax,DGROUP
	mov	ds,ax
	call	_init
	lea	bx,$N_4
	mov	ax,WORD PTR [bx+2]
	mov	cx,3
$L_1:
	add	ax,WORD PTR $N_4
	loop	$L_1
	push	ax
	mov	ax,0
	push	ax
	call	_exit
_vedevorov	endp
_TEXT	ends
_DATA	segment	word public 'DATA'
$N_4	dw	1,2,3 dup(7),?
$S_1	db	'hello',0
$F_1	dd	1.5e+00
$W_1	EQU	4
_DATA	ends
STACK	segment	para stack 'STACK'
	db	256 dup(?)
STACK	ends
DGROUP	group	_DATA,STACK
	end	_vedevorov
