; Writes its DOS command tail between brackets, "[ one two]", and a line
; end on the standard output, and ends with status 42: what "pascal dos
; --exe" passes on. Written in the compiler's assembly dialect for asm86;
; the library is linked in but not called.
	.8086
_TEXT	segment	word public 'CODE'
_TEXT	ends
_DATA	segment	word public 'DATA'
_DATA	ends
STACK	segment	para stack 'STACK'
STACK	ends
DGROUP	group	_DATA,STACK
	assume	cs:_TEXT,ds:DGROUP,ss:DGROUP,es:DGROUP
_TEXT	segment
_vedevorov:
	mov	ax,DGROUP
	mov	ds,ax
	mov	ss,ax
	mov	sp,0
	lea	dx,tail_open
	mov	cx,1
	call	write_out
	mov	si,80h			; es is the program segment prefix
	mov	cl,BYTE PTR es:[si]
	sub	ch,ch
	push	ds
	mov	ax,es
	mov	ds,ax
	mov	dx,81h
	call	write_out
	pop	ds
	lea	dx,tail_close
	mov	cx,2
	call	write_out
	mov	ax,4C2Ah
	int	21h

; cx bytes at ds:dx to the standard output.
write_out	proc	near
	mov	bx,1
	mov	ah,40h
	int	21h
	ret
write_out	endp
_TEXT	ends
_DATA	segment
tail_open	db	'['
tail_close	db	']',10
_DATA	ends
STACK	segment	para stack 'STACK'
	db	1024 dup(?)
STACK	ends
	end	_vedevorov
