; SQRT, EXP, LN, SIN, COS and ARCTAN on the numeric coprocessor (an 80387
; or its emulation: fsin and fcos are not the 8087's). Each function is
; worked out at the coprocessor's precision and rounded once to single
; precision when it is stored. The reader has no coprocessor mnemonics: each
; instruction is written as its bytes, with the instruction in the comment.
; An infinite or not-a-number operand is run-time error 207, as are SQRT of
; a negative number and LN of a number that is not positive; a result too
; large is 205.
	.8086
_TEXT	segment

; The start of a function of x at [bp+6] and [bp+4]: the frame has a
; real at [bp-4] for the result, and bx, cx, si and di saved; x is checked
; and in dx:ax; the coprocessor is reset, x loaded.
_rt_fpu_start	proc	near
	call	_rt_real_one
	db	0DBh,0E3h		; fninit
	db	0D9h,46h,04h		; fld DWORD PTR [bp+4]
	ret
_rt_fpu_start	endp

; The end: the result stored as a single-precision real in dx:ax; one too
; large is run-time error 205, not a number 207 (dx the function's name).
_rt_fpu_end	proc	near
	db	0D9h,5Eh,0FCh		; fstp DWORD PTR [bp-4]
	db	9Bh			; fwait
	mov	si,dx
	mov	ax,WORD PTR [bp-4]
	mov	dx,WORD PTR [bp-2]
	mov	bx,dx
	and	bx,7F80h
	cmp	bx,7F80h
	je	_rt_fpu_special
	ret
_rt_fpu_special:
	mov	dx,si
	mov	bx,WORD PTR [bp-2]
	and	bx,007Fh
	or	bx,ax
	jnz	_rt_fpu_invalid
	mov	ax,205
	lea	si,_rt_msg_overflow
	jmp	_rt_fail_two
_rt_fpu_invalid:
	mov	ax,207
	lea	si,_rt_msg_invalid_in
	jmp	_rt_fail_two
_rt_fpu_end	endp

; The frame of the functions.
_rt_fpu_done	proc	near
	pop	di
	pop	si
	pop	cx
	pop	bx
	mov	sp,bp
	pop	bp
	ret	4
_rt_fpu_done	endp

; _sqrt(x).
_sqrt	proc	near
	push	bp
	mov	bp,sp
	sub	sp,4
	push	bx
	push	cx
	push	si
	push	di
	call	_rt_fpu_start
	test	dh,80h			; below zero (-0 is zero)
	jz	_rt_sqrt_root
	and	dh,7Fh
	or	dx,ax
	jz	_rt_sqrt_root
	mov	ax,207
	lea	dx,_rt_msg_sqrt
	jmp	_rt_fail
_rt_sqrt_root:
	db	0D9h,0FAh		; fsqrt
	lea	dx,_rt_name_sqrt
	call	_rt_fpu_end
	jmp	_rt_fpu_done
_sqrt	endp

; _ln(x).
_ln	proc	near
	push	bp
	mov	bp,sp
	sub	sp,4
	push	bx
	push	cx
	push	si
	push	di
	call	_rt_fpu_start
	test	dh,80h
	jnz	_rt_ln_refused
	or	dx,ax
	jnz	_rt_ln_positive
_rt_ln_refused:
	mov	ax,207
	lea	dx,_rt_msg_ln
	jmp	_rt_fail
_rt_ln_positive:
	db	0D9h,0EDh		; fldln2
	db	0D9h,0C9h		; fxch
	db	0D9h,0F1h		; fyl2x: ln 2 * log2 x
	lea	dx,_rt_name_ln
	call	_rt_fpu_end
	jmp	_rt_fpu_done
_ln	endp

; _exp(x): 2^(x log2 e), the power split into its nearest whole number i
; and the rest f: 2^f * 2^i.
_exp	proc	near
	push	bp
	mov	bp,sp
	sub	sp,4
	push	bx
	push	cx
	push	si
	push	di
	call	_rt_fpu_start
	db	0D9h,0EAh		; fldl2e
	db	0DEh,0C9h		; fmulp st(1),st: t
	db	0D9h,0C0h		; fld st(0)
	db	0D9h,0FCh		; frndint: i, t
	db	0D9h,0C9h		; fxch: t, i
	db	0D8h,0E1h		; fsub st,st(1): f, i
	db	0D9h,0F0h		; f2xm1
	db	0D9h,0E8h		; fld1
	db	0DEh,0C1h		; faddp st(1),st: 2^f, i
	db	0D9h,0FDh		; fscale
	db	0DDh,0D9h		; fstp st(1)
	lea	dx,_rt_name_exp
	call	_rt_fpu_end
	jmp	_rt_fpu_done
_exp	endp

; _sin(x).
_sin	proc	near
	push	bp
	mov	bp,sp
	sub	sp,4
	push	bx
	push	cx
	push	si
	push	di
	call	_rt_fpu_start
	db	0D9h,0FEh		; fsin
	lea	dx,_rt_name_sin
	call	_rt_fpu_end
	jmp	_rt_fpu_done
_sin	endp

; _cos(x).
_cos	proc	near
	push	bp
	mov	bp,sp
	sub	sp,4
	push	bx
	push	cx
	push	si
	push	di
	call	_rt_fpu_start
	db	0D9h,0FFh		; fcos
	lea	dx,_rt_name_cos
	call	_rt_fpu_end
	jmp	_rt_fpu_done
_cos	endp

; _arctan(x): the angle of (1, x).
_arctan	proc	near
	push	bp
	mov	bp,sp
	sub	sp,4
	push	bx
	push	cx
	push	si
	push	di
	call	_rt_fpu_start
	db	0D9h,0E8h		; fld1
	db	0D9h,0F3h		; fpatan
	lea	dx,_rt_name_arctan
	call	_rt_fpu_end
	jmp	_rt_fpu_done
_arctan	endp

; The texts of the messages.
_rt_msg_invalid_in	db	'invalid real operation in ',0
_rt_msg_sqrt	db	'SQRT of a negative number',0
_rt_msg_ln	db	'LN of a number that is not positive',0
_rt_name_sqrt	db	'SQRT',0
_rt_name_ln	db	'LN',0
_rt_name_exp	db	'EXP',0
_rt_name_sin	db	'SIN',0
_rt_name_cos	db	'COS',0
_rt_name_arctan	db	'ARCTAN',0

_TEXT	ends
	end
