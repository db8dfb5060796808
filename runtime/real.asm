; Real arithmetic in IEEE single precision, done with the 8086's integer
; instructions (no coprocessor is needed). A real argument is two words, the
; high word pushed first; a real result is in dx:ax. Each operation gives
; the single-precision value nearest to the exact result (ties to even),
; denormals included, as a coprocessor or a C compiler gives it. An infinite
; or not-a-number operand is run-time error 207, a result too large 205, a
; division by zero 200, ROUND and TRUNC outside -32768..32767 206.
;
; Inside, a real is unpacked into 8 bytes: +0 its sign (0 or 1), +2 its
; biased exponent E (a signed word) and +4 a 32-bit significand M (low word
; first) with bit 31 set, the value being M / 2^31 * 2^(E-127); M is 0 for
; zero. A result's significand keeps 8 bits beyond the 24 that are kept, the
; lowest of them set when any bit below was lost (so that it rounds right).
	.8086
_TEXT	segment

; Unpacks the real dx:ax into the 8 bytes at di; a value that is infinite
; or not a number is run-time error 207.
_rt_unpack	proc	near
	mov	BYTE PTR [di],0
	test	dh,80h
	jz	_rt_unpack_sign
	mov	BYTE PTR [di],1
_rt_unpack_sign:
	mov	bx,dx
	shl	bx,1
	mov	bl,bh
	sub	bh,bh			; the exponent field
	and	dx,007Fh
	cmp	bx,255
	je	_rt_invalid_operand
	or	bx,bx
	jnz	_rt_unpack_normal
	mov	cx,dx
	or	cx,ax
	jz	_rt_unpack_zero
	mov	bx,1			; a denormal: no hidden bit
	jmp	_rt_unpack_shift
_rt_unpack_normal:
	or	dl,80h
_rt_unpack_shift:
	test	dl,80h
	jnz	_rt_unpack_ready
	shl	ax,1
	rcl	dx,1
	dec	bx
	jmp	_rt_unpack_shift
_rt_unpack_ready:
	mov	dh,dl			; the 24 bits to the top of 32
	mov	dl,ah
	mov	ah,al
	mov	al,0
	mov	WORD PTR [di+2],bx
	mov	WORD PTR [di+4],ax
	mov	WORD PTR [di+6],dx
	ret
_rt_unpack_zero:
	mov	WORD PTR [di+2],0
	mov	WORD PTR [di+4],0
	mov	WORD PTR [di+6],0
	ret
_rt_unpack	endp

_rt_invalid_operand	proc	near
	mov	ax,207
	lea	dx,_rt_msg_invalid_operand
	jmp	_rt_fail
_rt_invalid_operand	endp

; Rounds the unpacked real at di to the nearest single-precision value and
; packs it into dx:ax; too large is run-time error 205 ("real overflow in"
; the operation named by _rt_real_what).
_rt_pack	proc	near
	call	_rt_pack_checked
	jc	_rt_overflow
	ret
_rt_pack	endp

; The same, with carry set instead of the error when it is too large.
_rt_pack_checked	proc	near
	mov	ax,WORD PTR [di+4]
	mov	dx,WORD PTR [di+6]
	mov	bx,WORD PTR [di+2]
	mov	cx,ax
	or	cx,dx
	jz	_rt_pack_sign
	cmp	bx,0
	jg	_rt_pack_round
	mov	cx,1			; below the normal range: a denormal
	sub	cx,bx
	cmp	cx,34
	jb	_rt_pack_denormal
	mov	cx,34
_rt_pack_denormal:
	mov	bx,0			; bl: a bit was lost
_rt_pack_shift:
	shr	dx,1
	rcr	ax,1
	jnc	_rt_pack_kept
	mov	bl,1
_rt_pack_kept:
	loop	_rt_pack_shift
	or	al,bl
	mov	bx,1
_rt_pack_round:
	mov	cl,al			; the 8 bits below the 24
	mov	al,ah
	mov	ah,dl
	mov	dl,dh
	sub	dh,dh
	test	cl,80h
	jz	_rt_pack_fields
	test	cl,7Fh
	jnz	_rt_pack_up
	test	al,1
	jz	_rt_pack_fields
_rt_pack_up:
	add	ax,1
	adc	dx,0
_rt_pack_fields:
	dec	bx			; (E - 1) * 2^23 + the 24 bits
	cmp	bx,254
	jg	_rt_pack_large
	mov	cl,7
	shl	bx,cl
	add	dx,bx
	cmp	dx,7F80h
	jae	_rt_pack_large
_rt_pack_sign:
	cmp	BYTE PTR [di],0
	je	_rt_pack_done
	or	dh,80h
_rt_pack_done:
	clc
	ret
_rt_pack_large:
	stc
	ret
_rt_pack_checked	endp

_rt_overflow	proc	near
	mov	ax,205
	lea	si,_rt_msg_overflow
	mov	dx,WORD PTR _rt_real_what
	jmp	_rt_fail_two
_rt_overflow	endp

; The two operands of a binary operation, the left at [bp+10] and [bp+8],
; the right at [bp+6] and [bp+4], unpacked into _rt_ra and _rt_rb.
_rt_unpack_two	proc	near
	mov	dx,WORD PTR [bp+10]
	mov	ax,WORD PTR [bp+8]
	lea	di,_rt_ra
	call	_rt_unpack
	mov	dx,WORD PTR [bp+6]
	mov	ax,WORD PTR [bp+4]
	lea	di,_rt_rb
	jmp	_rt_unpack
_rt_unpack_two	endp

; _rt_rr := _rt_ra + _rt_rb, packed into dx:ax.
_rt_add	proc	near
	lea	si,_rt_ra
	lea	di,_rt_rb
	mov	ax,WORD PTR [di+4]
	or	ax,WORD PTR [di+6]
	jnz	_rt_add_b
	mov	ax,WORD PTR [si+4]	; b is zero: a, or a zero signed as both
	or	ax,WORD PTR [si+6]
	jnz	_rt_add_a
	mov	al,BYTE PTR [si]
	and	al,BYTE PTR [di]
	mov	BYTE PTR [si],al
_rt_add_a:
	mov	di,si
	jmp	_rt_pack
_rt_add_b:
	mov	ax,WORD PTR [si+4]
	or	ax,WORD PTR [si+6]
	jz	_rt_pack		; a is zero: b
	mov	ax,WORD PTR [si+2]	; si the larger in magnitude
	cmp	ax,WORD PTR [di+2]
	jg	_rt_add_ordered
	jl	_rt_add_swap
	mov	ax,WORD PTR [si+6]
	cmp	ax,WORD PTR [di+6]
	ja	_rt_add_ordered
	jb	_rt_add_swap
	mov	ax,WORD PTR [si+4]
	cmp	ax,WORD PTR [di+4]
	jae	_rt_add_ordered
_rt_add_swap:
	xchg	si,di
_rt_add_ordered:
	mov	cx,WORD PTR [si+2]	; the smaller one shifted to the larger's exponent
	sub	cx,WORD PTR [di+2]
	mov	ax,WORD PTR [di+4]
	mov	dx,WORD PTR [di+6]
	cmp	cx,32
	jb	_rt_add_align
	mov	ax,1			; all of it below: only its trace is kept
	sub	dx,dx
	jmp	_rt_add_aligned
_rt_add_align:
	sub	bx,bx
	jcxz	_rt_add_aligned
_rt_add_shift:
	shr	dx,1
	rcr	ax,1
	jnc	_rt_add_kept
	mov	bl,1
_rt_add_kept:
	loop	_rt_add_shift
	or	al,bl
_rt_add_aligned:
	mov	bx,WORD PTR [si+4]
	mov	cx,WORD PTR [si+6]
	push	di
	lea	di,_rt_rr
	push	ax
	mov	al,BYTE PTR [si]
	mov	BYTE PTR [di],al
	mov	ax,WORD PTR [si+2]
	mov	WORD PTR [di+2],ax
	pop	ax
	pop	si			; the smaller one
	mov	si,WORD PTR [si]
	xor	si,WORD PTR _rt_rr	; bit 0: the signs differ
	test	si,1
	jnz	_rt_add_difference
	add	bx,ax
	adc	cx,dx
	jnc	_rt_add_store
	rcr	cx,1
	rcr	bx,1
	jnc	_rt_add_carried
	or	bl,1
_rt_add_carried:
	inc	WORD PTR [di+2]
	jmp	_rt_add_store
_rt_add_difference:
	sub	bx,ax
	sbb	cx,dx
	mov	ax,bx
	or	ax,cx
	jnz	_rt_add_normalize
	mov	BYTE PTR [di],0		; an exact zero is +0
	jmp	_rt_add_store
_rt_add_normalize:
	test	ch,80h
	jnz	_rt_add_store
	shl	bx,1
	rcl	cx,1
	dec	WORD PTR [di+2]
	jmp	_rt_add_normalize
_rt_add_store:
	mov	WORD PTR [di+4],bx
	mov	WORD PTR [di+6],cx
	jmp	_rt_pack
_rt_add	endp

; _rt_rr := _rt_ra * _rt_rb, packed into dx:ax.
_rt_multiply	proc	near
	lea	di,_rt_rr
	mov	al,BYTE PTR _rt_ra
	xor	al,BYTE PTR _rt_rb
	mov	BYTE PTR [di],al
	mov	WORD PTR [di+4],0
	mov	WORD PTR [di+6],0
	test	BYTE PTR _rt_ra+7,80h	; bit 31 of a significand is set unless zero
	jz	_rt_pack
	test	BYTE PTR _rt_rb+7,80h
	jz	_rt_pack
	mov	ax,WORD PTR _rt_ra+4	; the 64-bit product in bx, cx, si, di
	mul	WORD PTR _rt_rb+4
	mov	bx,ax
	mov	cx,dx
	mov	ax,WORD PTR _rt_ra+6
	mul	WORD PTR _rt_rb+6
	mov	si,ax
	mov	di,dx
	mov	ax,WORD PTR _rt_ra+6
	mul	WORD PTR _rt_rb+4
	add	cx,ax
	adc	si,dx
	adc	di,0
	mov	ax,WORD PTR _rt_ra+4
	mul	WORD PTR _rt_rb+6
	add	cx,ax
	adc	si,dx
	adc	di,0
	mov	ax,WORD PTR _rt_ra+2	; E = Ea + Eb - 127, one more for a product of 2 or more
	add	ax,WORD PTR _rt_rb+2
	sub	ax,127
	test	di,8000h
	jnz	_rt_multiply_high
	shl	bx,1
	rcl	cx,1
	rcl	si,1
	rcl	di,1
	jmp	_rt_multiply_store
_rt_multiply_high:
	inc	ax
_rt_multiply_store:
	or	bx,cx
	jz	_rt_multiply_exact
	or	si,1
_rt_multiply_exact:
	lea	bx,_rt_rr
	mov	WORD PTR [bx+2],ax
	mov	WORD PTR [bx+4],si
	mov	WORD PTR [bx+6],di
	mov	di,bx
	jmp	_rt_pack
_rt_multiply	endp

; _rt_rr := _rt_ra / _rt_rb, packed into dx:ax: a bit of the quotient at a
; time. The divisor is not zero.
_rt_divide	proc	near
	lea	di,_rt_rr
	mov	al,BYTE PTR _rt_ra
	xor	al,BYTE PTR _rt_rb
	mov	BYTE PTR [di],al
	mov	WORD PTR [di+4],0
	mov	WORD PTR [di+6],0
	mov	ax,WORD PTR _rt_ra+4
	or	ax,WORD PTR _rt_ra+6
	jz	_rt_pack
	mov	ax,WORD PTR _rt_ra+2	; E = Ea - Eb + 127, one less when Ma < Mb
	sub	ax,WORD PTR _rt_rb+2
	add	ax,127
	mov	WORD PTR [di+2],ax
	mov	bx,WORD PTR _rt_ra+4	; the remainder cx:bx, with a 33rd bit in CF
	mov	cx,WORD PTR _rt_ra+6
	sub	ax,ax
	sub	dx,dx
	mov	si,32
	cmp	cx,WORD PTR _rt_rb+6
	ja	_rt_divide_first
	jb	_rt_divide_less
	cmp	bx,WORD PTR _rt_rb+4
	jae	_rt_divide_first
_rt_divide_less:
	dec	WORD PTR [di+2]
	shl	bx,1
	rcl	cx,1
	jmp	_rt_divide_step
_rt_divide_first:
	clc
_rt_divide_step:
	jc	_rt_divide_subtract
	cmp	cx,WORD PTR _rt_rb+6
	ja	_rt_divide_subtract
	jb	_rt_divide_zero
	cmp	bx,WORD PTR _rt_rb+4
	jb	_rt_divide_zero
_rt_divide_subtract:
	sub	bx,WORD PTR _rt_rb+4
	sbb	cx,WORD PTR _rt_rb+6
	stc
	jmp	_rt_divide_bit
_rt_divide_zero:
	clc
_rt_divide_bit:
	rcl	ax,1
	rcl	dx,1
	dec	si
	jz	_rt_divide_done
	shl	bx,1
	rcl	cx,1
	jmp	_rt_divide_step
_rt_divide_done:
	or	bx,cx
	jz	_rt_divide_exact
	or	al,1
_rt_divide_exact:
	mov	WORD PTR [di+4],ax
	mov	WORD PTR [di+6],dx
	jmp	_rt_pack
_rt_divide	endp

; The routines of two reals: the left at [bp+10] and [bp+8], the right at
; [bp+6] and [bp+4]; bx, cx, si and di saved after bp.

; _float_add(left, right).
_float_add	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	lea	ax,_rt_what_add
	mov	WORD PTR _rt_real_what,ax
	call	_rt_unpack_two
	call	_rt_add
	jmp	_rt_real_two_done
_float_add	endp

; _float_subtract(left, right): left + (-right).
_float_subtract	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	lea	ax,_rt_what_subtract
	mov	WORD PTR _rt_real_what,ax
	call	_rt_unpack_two
	xor	BYTE PTR _rt_rb,1
	call	_rt_add
	jmp	_rt_real_two_done
_float_subtract	endp

; _float_multiply(left, right).
_float_multiply	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	lea	ax,_rt_what_multiply
	mov	WORD PTR _rt_real_what,ax
	call	_rt_unpack_two
	call	_rt_multiply
	jmp	_rt_real_two_done
_float_multiply	endp

; _float_divide(left, right): a zero divisor is run-time error 200.
_float_divide	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	lea	ax,_rt_what_divide
	mov	WORD PTR _rt_real_what,ax
	call	_rt_unpack_two
	mov	ax,WORD PTR _rt_rb+4
	or	ax,WORD PTR _rt_rb+6
	jnz	_rt_divide_by
	mov	ax,200
	lea	dx,_rt_msg_real_divide
	jmp	_rt_fail
_rt_divide_by:
	call	_rt_divide
	jmp	_rt_real_two_done
_float_divide	endp

; The end of the routines of two reals.
_rt_real_two_done	proc	near
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	8
_rt_real_two_done	endp

; The real dx:ax as a signed 32-bit number that orders as the reals do
; (both zeros 0); not finite is run-time error 207.
_rt_real_key	proc	near
	mov	bx,dx
	and	bx,7F80h
	cmp	bx,7F80h
	je	_rt_invalid_operand
	test	dh,80h
	jz	_rt_key_done
	and	dh,7Fh
	neg	dx
	neg	ax
	sbb	dx,0
_rt_key_done:
	ret
_rt_real_key	endp

; _float_compare(left, right): ax -1, 0 or 1 as left is below, equal to or
; above right.
_float_compare	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	dx,WORD PTR [bp+6]
	mov	ax,WORD PTR [bp+4]
	call	_rt_real_key
	mov	cx,dx
	mov	si,ax
	mov	dx,WORD PTR [bp+10]
	mov	ax,WORD PTR [bp+8]
	call	_rt_real_key
	cmp	dx,cx
	jl	_rt_order_below
	jg	_rt_order_above
	cmp	ax,si
	jb	_rt_order_below
	ja	_rt_order_above
	sub	ax,ax
	jmp	_rt_order_done
_rt_order_below:
	mov	ax,-1
	jmp	_rt_order_done
_rt_order_above:
	mov	ax,1
_rt_order_done:
	jmp	_rt_real_two_done
_float_compare	endp

; The routines of one real, at [bp+6] and [bp+4]: the real checked and in
; dx:ax, bx, cx, si and di saved.
_rt_real_one	proc	near
	mov	dx,WORD PTR [bp+6]
	mov	ax,WORD PTR [bp+4]
	mov	bx,dx
	and	bx,7F80h
	cmp	bx,7F80h
	je	_rt_invalid_operand
	ret
_rt_real_one	endp

_rt_real_one_done	proc	near
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	4
_rt_real_one_done	endp

; _float_negate(x).
_float_negate	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	call	_rt_real_one
	xor	dh,80h
	jmp	_rt_real_one_done
_float_negate	endp

; _abs_real(x).
_abs_real	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	call	_rt_real_one
	and	dh,7Fh
	jmp	_rt_real_one_done
_abs_real	endp

; _sqr_real(x): x * x.
_sqr_real	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	lea	ax,_rt_what_sqr
	mov	WORD PTR _rt_real_what,ax
	call	_rt_real_one
	lea	di,_rt_ra
	call	_rt_unpack
	mov	dx,WORD PTR [bp+6]
	mov	ax,WORD PTR [bp+4]
	lea	di,_rt_rb
	call	_rt_unpack
	call	_rt_multiply
	jmp	_rt_real_one_done
_sqr_real	endp

; _float_convert(integer): exact.
_float_convert	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	lea	di,_rt_rr
	mov	BYTE PTR [di],0
	mov	dx,WORD PTR [bp+4]
	or	dx,dx
	jns	_rt_convert_positive
	mov	BYTE PTR [di],1
	neg	dx
_rt_convert_positive:
	sub	ax,ax
	mov	WORD PTR [di+2],127+15
	or	dx,dx
	jz	_rt_convert_store
_rt_convert_normalize:
	test	dh,80h
	jnz	_rt_convert_store
	shl	dx,1
	dec	WORD PTR [di+2]
	jmp	_rt_convert_normalize
_rt_convert_store:
	mov	WORD PTR [di+4],ax
	mov	WORD PTR [di+6],dx
	call	_rt_pack
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	2
_float_convert	endp

; ROUND (al 1) and TRUNC (al 0) of the real at [bp+6] and [bp+4] into ax;
; outside -32768..32767 is run-time error 206, dx the routine's name.
_rt_to_integer	proc	near
	push	dx
	push	ax
	call	_rt_real_one
	lea	di,_rt_ra
	call	_rt_unpack
	pop	bx			; bl: rounding
	mov	ax,WORD PTR _rt_ra+4
	mov	dx,WORD PTR _rt_ra+6
	mov	cx,WORD PTR _rt_ra+2
	sub	cx,127			; the power of two of the leading bit
	cmp	cx,16
	jge	_rt_integer_range
	cmp	cx,-1
	jl	_rt_integer_zero
	neg	cx			; shift right by 30 - e, keeping the half
	add	cx,30
_rt_integer_shift:
	shr	dx,1
	rcr	ax,1
	loop	_rt_integer_shift
	or	bl,bl
	jz	_rt_integer_cut
	add	ax,1
	adc	dx,0
_rt_integer_cut:
	shr	dx,1
	rcr	ax,1
	or	dx,dx
	jnz	_rt_integer_range
	cmp	BYTE PTR _rt_ra,0
	jne	_rt_integer_negative
	cmp	ax,32767
	ja	_rt_integer_range
	pop	dx
	ret
_rt_integer_negative:
	cmp	ax,32768
	ja	_rt_integer_range
	neg	ax
	pop	dx
	ret
_rt_integer_zero:
	sub	ax,ax
	pop	dx
	ret
_rt_integer_range:
	pop	si
	mov	ax,206
	lea	dx,_rt_msg_integer_range
	jmp	_rt_fail_two
_rt_to_integer	endp

; _round(x): halves away from zero.
_round	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	lea	dx,_rt_what_round
	mov	al,1
	call	_rt_to_integer
	jmp	_rt_real_one_done
_round	endp

; _trunc(x): toward zero.
_trunc	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	lea	dx,_rt_what_trunc
	mov	al,0
	call	_rt_to_integer
	jmp	_rt_real_one_done
_trunc	endp

; The texts of the messages.
_rt_msg_invalid_operand	db	'invalid real operand (infinite or not a number)',0
_rt_msg_overflow	db	'real overflow in ',0
_rt_msg_real_divide	db	'real division by zero',0
_rt_msg_integer_range	db	': value outside the integer range',0
_rt_what_add	db	'addition',0
_rt_what_subtract	db	'subtraction',0
_rt_what_multiply	db	'multiplication',0
_rt_what_divide	db	'division',0
_rt_what_sqr	db	'SQR',0
_rt_what_round	db	'ROUND',0
_rt_what_trunc	db	'TRUNC',0

_TEXT	ends

_DATA	segment
_rt_ra	dw	4 dup(0)	; the unpacked operands and result
_rt_rb	dw	4 dup(0)
_rt_rr	dw	4 dup(0)
_rt_real_what	dw	0	; the operation's name, for an overflow
_DATA	ends
	end
