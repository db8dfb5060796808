; Stand-ins for the run-time routines that the benchmark programs call, for
; a .COM program made by masm2nasm.py (NASM syntax). They keep the calling
; rules of the compiled code: arguments are words pushed in order, each
; routine removes them (the write routines leave the file address), results
; in ax or dx:ax, and every register but ax and dx is kept. Reals use the
; 8087. Output goes to standard output through a buffer written with DOS
; function 40h at each line end and at the end of the program. Files other
; than OUTPUT, and the run-time errors of the real library, are left out.

; ---- start and end -------------------------------------------------------

_init:                          ; address of _main_data_end
	push	bp
	mov	bp,sp
	push	ax
	mov	ax,[bp+4]
	inc	ax
	and	ax,0FFFEh
	mov	[heap_top],ax
	finit
	pop	ax
	pop	bp
	ret	2

_exit:                          ; status
	call	flush_output
	mov	bp,sp
	mov	al,[bp+2]
	mov	ah,4Ch
	int	21h

; ---- output --------------------------------------------------------------

out_char:                       ; al: one character into the buffer
	push	bx
	mov	bx,[out_count]
	mov	[out_buffer+bx],al
	inc	bx
	mov	[out_count],bx
	cmp	bx,OUT_SIZE
	pop	bx
	jb	.done
	call	flush_output
.done:	ret

flush_output:
	push	ax
	push	bx
	push	cx
	push	dx
	mov	cx,[out_count]
	jcxz	.done
	mov	ah,40h
	mov	bx,1
	mov	dx,out_buffer
	int	21h
	mov	word [out_count],0
.done:	pop	dx
	pop	cx
	pop	bx
	pop	ax
	ret

out_blanks:                     ; cx: that many blanks (none if cx <= 0)
	push	cx
	mov	al,' '
.next:	cmp	cx,0
	jle	.done
	call	out_char
	dec	cx
	jmp	.next
.done:	pop	cx
	ret

out_text:                       ; si: text, cx: length, bx: width
	push	cx
	push	si
	push	cx
	mov	cx,bx
	pop	bx
	sub	cx,bx                   ; blanks before the text
	call	out_blanks
	mov	cx,bx
.next:	jcxz	.done
	lodsb
	call	out_char
	dec	cx
	jmp	.next
.done:	pop	si
	pop	cx
	ret

%macro frame_enter 0            ; frame keeping bx, cx and si
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
%endmacro

%macro frame_leave 1            ; return from it, removing %1 bytes
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	%1
%endmacro

_write_integer:                 ; f, value, width; keeps f
	frame_enter
	mov	ax,[bp+6]
	mov	si,number_end
	mov	bx,10
	mov	cx,ax                   ; the sign
	or	ax,ax
	jns	.digit
	neg	ax
.digit:	xor	dx,dx
	div	bx
	add	dl,'0'
	dec	si
	mov	[si],dl
	or	ax,ax
	jnz	.digit
	or	cx,cx
	jns	.write
	dec	si
	mov	byte [si],'-'
.write:	mov	cx,number_end
	sub	cx,si
	mov	bx,[bp+4]
	call	out_text
	frame_leave 4

_write_char:                    ; f, character, width; keeps f
	frame_enter
	lea	si,[bp+6]
	mov	cx,1
	mov	bx,[bp+4]
	call	out_text
	frame_leave 4

_write_boolean:                 ; f, value, width; keeps f
	frame_enter
	mov	si,text_false
	mov	cx,5
	cmp	word [bp+6],0
	je	.write
	mov	si,text_true
	mov	cx,4
.write:	mov	bx,[bp+4]
	call	out_text
	frame_leave 4

_write_string:                  ; f, address, width, length; keeps f
	frame_enter
	mov	si,[bp+8]
	mov	bx,[bp+6]
	mov	cx,[bp+4]
	call	out_text
	frame_leave 6

_writeln:                       ; f
	mov	al,13
	call	out_char
	mov	al,10
	call	out_char
	call	flush_output
	ret	2

; ---- reals ---------------------------------------------------------------
; A real argument is two words, the high one pushed first: a little-endian
; single at its lower address. The result leaves in dx:ax.

%macro real_result 1            ; st0 to dx:ax, then return removing %1 bytes
	fstp	dword [real_scratch]
	fwait
	mov	ax,[real_scratch]
	mov	dx,[real_scratch+2]
	pop	bp
	ret	%1
%endmacro

%macro real_binary 2            ; name, 8087 operation on left and right
%1:
	push	bp
	mov	bp,sp
	fld	dword [bp+8]
	%2	dword [bp+4]
	real_result 8
%endmacro

real_binary _float_add, fadd
real_binary _float_subtract, fsub
real_binary _float_multiply, fmul
real_binary _float_divide, fdiv

%macro real_unary 2             ; name, 8087 operation on st0
%1:
	push	bp
	mov	bp,sp
	fld	dword [bp+4]
	%2
	real_result 4
%endmacro

real_unary _float_negate, fchs
real_unary _abs_real, fabs
real_unary _sqrt, fsqrt
real_unary _sqr_real, {fmul st0,st0}

_float_convert:                 ; integer
	push	bp
	mov	bp,sp
	fild	word [bp+4]
	real_result 2

_float_compare:                 ; left, right: ax below, at or above 0
	push	bp
	mov	bp,sp
	fld	dword [bp+8]
	fcomp	dword [bp+4]
	fstsw	[real_scratch]
	fwait
	mov	ah,[real_scratch+1]
	sahf
	mov	ax,0
	je	.done
	mov	ax,1
	ja	.done
	mov	ax,-1
.done:	pop	bp
	ret	8

%macro real_to_integer 2        ; name, 0 to chop or 1 to round half out
%1:
	push	bp
	mov	bp,sp
	fld	dword [bp+4]
%if %2
	ftst
	fstsw	[real_scratch]
	fwait
	fld	dword [real_half]
	test	byte [real_scratch+1],1 ; C0: below zero
	jz	%%add
	fchs
%%add:	faddp	st1,st0
%endif
	fstcw	[real_control]
	fwait
	mov	ax,[real_control]
	or	ax,0C00h                ; rounding by chopping
	mov	[real_control+2],ax
	fldcw	[real_control+2]
	fistp	word [real_scratch]
	fldcw	[real_control]
	fwait
	mov	ax,[real_scratch]
	pop	bp
	ret	4
%endmacro

real_to_integer _trunc, 0
real_to_integer _round, 1

; ---- sets ----------------------------------------------------------------
; A set is 32 bytes, element e being bit e mod 8 of byte e div 8. The left
; operand of a binary operation is the 32 bytes pushed before the call.

_clear_sx:
	push	cx
	push	di
	mov	di,set_accumulator
	mov	cx,16
	xor	ax,ax
	cld
	rep	stosw
	pop	di
	pop	cx
	ret

set_bit:                        ; ax: element; bx := its byte, al := its bit
	mov	bx,ax
	mov	cl,3
	shr	bx,cl
	mov	cl,al
	and	cl,7
	mov	al,1
	shl	al,cl
	ret

_add_element:                   ; element
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	mov	ax,[bp+4]
	call	set_bit
	or	[set_accumulator+bx],al
	pop	cx
	pop	bx
	pop	bp
	ret	2

_add_range_element:             ; low, high
	frame_enter
	mov	si,[bp+6]
.next:	cmp	si,[bp+4]
	jg	.done
	mov	ax,si
	call	set_bit
	or	[set_accumulator+bx],al
	inc	si
	jmp	.next
.done:	frame_leave 4

_set_in:                        ; element: boolean
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	mov	ax,[bp+4]
	cmp	ax,255
	ja	.out
	call	set_bit
	and	al,[set_accumulator+bx]
	jz	.out
	mov	ax,1
	jmp	.done
.out:	xor	ax,ax
.done:	pop	cx
	pop	bx
	pop	bp
	ret	2

%macro set_copy 0               ; 32 bytes from ds:si to es:di
	push	cx
	push	si
	push	di
	mov	cx,16
	cld
	rep	movsw
	pop	di
	pop	si
	pop	cx
%endmacro

%macro set_move 3               ; name, source, destination (one is [bp+4])
%1:
	push	bp
	mov	bp,sp
	push	si
	push	di
	mov	si,%2
	mov	di,%3
	set_copy
	pop	di
	pop	si
	pop	bp
	ret	2
%endmacro

set_move _load_sx, [bp+4], set_accumulator    ; address: accumulator := set there
set_move _copy_sx, set_accumulator, [bp+4]    ; address: set there := accumulator

_push_sx:                       ; the 32 bytes reserved before the call
	push	bp
	mov	bp,sp
	push	si
	push	di
	mov	si,set_accumulator
	lea	di,[bp+4]
	set_copy
	pop	di
	pop	si
	pop	bp
	ret

%macro set_bytes 0              ; frame for a walk over the 32 bytes, last first
	push	bp
	mov	bp,sp
	push	si
	mov	si,31
%endmacro

%macro set_byte_pair 0          ; al := byte si of the left set, ah := of the accumulator
	mov	al,[bp+si+4]
	mov	ah,[set_accumulator+si]
%endmacro

%macro set_combine 2            ; name, 0 union, 1 intersection, 2 difference
%1:
	set_bytes
%%next:	set_byte_pair
%if %2 == 0
	or	al,ah
%elif %2 == 1
	and	al,ah
%else
	not	ah
	and	al,ah
%endif
	mov	[set_accumulator+si],al
	dec	si
	jns	%%next
	pop	si
	pop	bp
	ret	32
%endmacro

set_combine _set_union, 0
set_combine _set_intersection, 1
set_combine _set_difference, 2

%macro set_relation 3           ; name, 0 left in right, 1 right in left, 2 equal; negate
%1:
	set_bytes
%%next:	set_byte_pair
%if %2 == 0
	not	ah
	and	al,ah                   ; left bits outside right
%elif %2 == 1
	not	al
	and	al,ah                   ; right bits outside left
%else
	xor	al,ah                   ; bits in one only
%endif
	jnz	%%no
	dec	si
	jns	%%next
	mov	ax,1 ^ %3
	jmp	%%done
%%no:	mov	ax,0 ^ %3
%%done:	pop	si
	pop	bp
	ret	32
%endmacro

set_relation _set_le, 0, 0
set_relation _set_ge, 1, 0
set_relation _set_eq, 2, 0
set_relation _set_ne, 2, 1

; ---- NEW and DISPOSE -------------------------------------------------------
; A block is its size word and the zeroed bytes after it; the variable gets
; the address of the bytes. Freed blocks form a list (the word after the
; size links them) and are reused first-fit.

_new:                           ; address of the pointer variable, size
	frame_enter
	push	di
	mov	cx,[bp+4]
	inc	cx
	and	cx,0FFFEh
	cmp	cx,2
	jae	.sized
	mov	cx,2
.sized:	mov	si,free_list            ; si: the place that links to bx
.search:
	mov	bx,[si]
	or	bx,bx
	jz	.fresh
	cmp	[bx-2],cx
	jae	.reuse
	lea	si,[bx]
	jmp	.search
.reuse:	mov	ax,[bx]
	mov	[si],ax
	mov	cx,[bx-2]
	jmp	.clear
.fresh:	mov	bx,[heap_top]
	mov	[bx],cx
	add	bx,2
	mov	ax,bx
	add	ax,cx
	mov	[heap_top],ax
.clear:	mov	di,bx
	shr	cx,1
	xor	ax,ax
	cld
	rep	stosw
	mov	si,[bp+6]
	mov	[si],bx
	pop	di
	frame_leave 4

_dispose:                       ; address of the pointer variable, size
	push	bp
	mov	bp,sp
	push	bx
	push	si
	mov	si,[bp+6]
	mov	bx,[si]
	mov	ax,[free_list]
	mov	[bx],ax
	mov	[free_list],bx
	pop	si
	pop	bx
	pop	bp
	ret	4

; ---- the library's data ----------------------------------------------------

OUT_SIZE	equ	128
out_count	dw	0
out_buffer	times OUT_SIZE db 0
number_digits	times 6 db 0
number_end:
text_true	db	'TRUE'
text_false	db	'FALSE'
real_scratch	dd	0
real_control	dw	0, 0
real_half	dd	0.5
set_accumulator	times 32 db 0
heap_top	dw	0
free_list	dw	0
