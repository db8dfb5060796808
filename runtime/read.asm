; READ of a real: an optional sign, digits, optionally "." and digits,
; optionally "E" or "e", a sign and digits; the value is the real nearest
; to the decimal number (ties to even), denormals included, as the C
; library's strtof gives it. A number beyond the largest real is run-time
; error 106.
;
; The digits (the first 40 that count; later ones only tell whether the
; number goes on) make a whole number A, the number being A * 10^P. With
; B = 10^-P (or A times 10^P and B = 1), A and B are doubled until
; B <= A < 2B, and 32 bits of the quotient A / B are taken, a bit at a
; time, with the last one set when a remainder is left. A and B are numbers
; of 20 words (low word first) at the start of the buffer of real texts.
	.8086
_TEXT	segment

_rt_wide_words	EQU	20
_rt_wide_bytes	EQU	40
_rt_wide_top	EQU	38	; the offset of the top word
_rt_kept_digits	EQU	40

; ---- whole numbers of 20 words -----------------------------------------

; The number at si := si * 10 + ax.
_rt_wide_ten	proc	near
	push	bx
	push	cx
	push	si
	push	di
	mov	di,ax			; the carry
	mov	cx,_rt_wide_words
	mov	bx,10
_rt_wide_ten_next:
	mov	ax,WORD PTR [si]
	mul	bx
	add	ax,di
	adc	dx,0
	mov	WORD PTR [si],ax
	mov	di,dx
	add	si,2
	loop	_rt_wide_ten_next
	pop	di
	pop	si
	pop	cx
	pop	bx
	ret
_rt_wide_ten	endp

; The number at si doubled.
_rt_wide_double	proc	near
	push	cx
	push	si
	mov	cx,_rt_wide_words
	clc
_rt_wide_double_next:
	rcl	WORD PTR [si],1
	inc	si
	inc	si
	loop	_rt_wide_double_next
	pop	si
	pop	cx
	ret
_rt_wide_double	endp

; Carry set when the number at si is below the one at di.
_rt_wide_below	proc	near
	push	cx
	push	si
	push	di
	add	si,_rt_wide_top
	add	di,_rt_wide_top
	mov	cx,_rt_wide_words
_rt_wide_below_next:
	mov	ax,WORD PTR [si]
	cmp	ax,WORD PTR [di]
	jne	_rt_wide_below_done
	sub	si,2
	sub	di,2
	loop	_rt_wide_below_next
	clc				; equal
_rt_wide_below_done:
	pop	di
	pop	si
	pop	cx
	ret
_rt_wide_below	endp

; The number at si minus the one at di (not above it).
_rt_wide_subtract	proc	near
	push	cx
	push	si
	push	di
	mov	cx,_rt_wide_words
	clc
_rt_wide_subtract_next:
	mov	ax,WORD PTR [di]
	sbb	WORD PTR [si],ax
	inc	si
	inc	si
	inc	di
	inc	di
	loop	_rt_wide_subtract_next
	pop	di
	pop	si
	pop	cx
	ret
_rt_wide_subtract	endp

; ---- reading ----------------------------------------------------------

; Digits from ax on (at least one) into A; returns the character after
; them. _rt_in_fraction tells whether they follow the point.
_rt_in_digits	proc	near
	call	_rt_is_digit
	jnc	_rt_in_digit
	lea	dx,_rt_msg_real
	jmp	_rt_bad_number
_rt_in_digit:
	push	ax
	sub	al,'0'
	sub	ah,ah
	cmp	WORD PTR _rt_in_count,0
	jne	_rt_in_counts
	or	al,al
	jz	_rt_in_place		; a leading zero
_rt_in_counts:
	cmp	WORD PTR _rt_in_count,_rt_kept_digits
	jae	_rt_in_beyond
	push	si
	mov	si,WORD PTR _rt_real_at
	call	_rt_wide_ten
	pop	si
	inc	WORD PTR _rt_in_count
_rt_in_place:
	cmp	BYTE PTR _rt_in_fraction,0
	je	_rt_in_next
	dec	WORD PTR _rt_in_scale	; a digit after the point
	jmp	_rt_in_next
_rt_in_beyond:
	or	BYTE PTR _rt_in_sticky,al
	cmp	BYTE PTR _rt_in_fraction,0
	jne	_rt_in_next
	inc	WORD PTR _rt_in_scale	; a digit before the point, not kept
_rt_in_next:
	pop	ax
	call	_rt_take
	call	_rt_is_digit
	jnc	_rt_in_digit
	ret
_rt_in_digits	endp

; The exponent's digits from ax on (at least one) into _rt_in_exponent, at
; most 9999; returns the character after them.
_rt_in_exponent_digits	proc	near
	call	_rt_is_digit
	jnc	_rt_in_exponent_digit
	lea	dx,_rt_msg_real
	jmp	_rt_bad_number
_rt_in_exponent_digit:
	push	ax
	sub	al,'0'
	sub	ah,ah
	push	ax
	mov	ax,WORD PTR _rt_in_exponent
	mov	dx,10
	mul	dx
	pop	dx
	add	ax,dx
	cmp	ax,9999
	jbe	_rt_in_exponent_kept
	mov	ax,9999
_rt_in_exponent_kept:
	mov	WORD PTR _rt_in_exponent,ax
	pop	ax
	call	_rt_take
	call	_rt_is_digit
	jnc	_rt_in_exponent_digit
	ret
_rt_in_exponent_digits	endp

; _read_real(f, variable address); keeps f.
_read_real	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+6]
	call	_rt_reading_entry
	push	es
	push	di
	push	ds
	pop	es
	mov	di,WORD PTR _rt_real_at
	mov	cx,_rt_wide_bytes
	sub	ax,ax
	cld
	rep	stosw
	pop	di
	pop	es
	mov	WORD PTR _rt_in_count,0
	mov	WORD PTR _rt_in_scale,0
	mov	WORD PTR _rt_in_exponent,0
	mov	BYTE PTR _rt_in_sticky,0
	mov	BYTE PTR _rt_in_fraction,0
	mov	BYTE PTR _rt_in_exponent_sign,0
	call	_rt_number_start
	call	_rt_in_digits
	cmp	ax,'.'
	jne	_rt_rr_exponent
	call	_rt_take
	mov	BYTE PTR _rt_in_fraction,1
	call	_rt_in_digits
_rt_rr_exponent:
	cmp	ax,'e'
	je	_rt_rr_e
	cmp	ax,'E'
	jne	_rt_rr_value
_rt_rr_e:
	call	_rt_take
	cmp	ax,'-'
	jne	_rt_rr_sign
	mov	BYTE PTR _rt_in_exponent_sign,1
_rt_rr_sign:
	call	_rt_take_sign
	call	_rt_in_exponent_digits
_rt_rr_value:
	lea	di,_rt_rr		; the sign of the result
	mov	BYTE PTR [di],0
	mov	si,WORD PTR _rt_number_at
	cmp	BYTE PTR [si],'-'
	jne	_rt_rr_positive
	mov	BYTE PTR [di],1
_rt_rr_positive:
	mov	WORD PTR [di+4],0
	mov	WORD PTR [di+6],0
	mov	ax,WORD PTR _rt_in_exponent	; P, in cx
	cmp	BYTE PTR _rt_in_exponent_sign,0
	je	_rt_rr_scale
	neg	ax
_rt_rr_scale:
	add	ax,WORD PTR _rt_in_scale
	mov	cx,ax
	mov	dx,WORD PTR _rt_in_count
	or	dx,dx
	jz	_rt_rr_pack		; zero
	add	dx,cx
	cmp	dx,39
	jg	_rt_rr_range
	cmp	dx,-46
	jl	_rt_rr_pack		; below half the smallest real: zero
	mov	si,WORD PTR _rt_real_at	; A
	lea	di,[si+_rt_wide_bytes]	; B = 1
	mov	WORD PTR [di],1
	or	cx,cx
	jz	_rt_rr_align
	jg	_rt_rr_times
	neg	cx
	xchg	si,di
_rt_rr_times:
	sub	ax,ax
	call	_rt_wide_ten
	loop	_rt_rr_times
	mov	si,WORD PTR _rt_real_at
	lea	di,[si+_rt_wide_bytes]
_rt_rr_align:
	sub	bx,bx			; bx: the power of two k
_rt_rr_up:
	call	_rt_wide_below		; A < B: double A
	jnc	_rt_rr_above
	call	_rt_wide_double
	dec	bx
	jmp	_rt_rr_up
_rt_rr_above:
	call	_rt_wide_below		; A >= B: double B
	jc	_rt_rr_aligned
	xchg	si,di
	call	_rt_wide_double
	xchg	si,di
	inc	bx
	jmp	_rt_rr_above
_rt_rr_aligned:
	call	_rt_wide_double		; B <= A < 2B
	dec	bx
	push	bx
	mov	cx,32
	sub	ax,ax
	sub	dx,dx
_rt_rr_bit:
	shl	ax,1
	rcl	dx,1
	push	ax
	call	_rt_wide_below
	pop	ax
	jc	_rt_rr_zero_bit
	push	ax
	call	_rt_wide_subtract
	pop	ax
	or	al,1
_rt_rr_zero_bit:
	call	_rt_wide_double
	loop	_rt_rr_bit
	pop	bx
	push	ax
	mov	cx,_rt_wide_words	; a remainder left, or digits not kept
	sub	ax,ax
_rt_rr_rest:
	or	ax,WORD PTR [si]
	inc	si
	inc	si
	loop	_rt_rr_rest
	or	al,ah
	or	al,BYTE PTR _rt_in_sticky
	pop	ax
	jz	_rt_rr_exact
	or	al,1
_rt_rr_exact:
	lea	di,_rt_rr
	mov	WORD PTR [di+4],ax
	mov	WORD PTR [di+6],dx
	add	bx,127
	mov	WORD PTR [di+2],bx
_rt_rr_pack:
	lea	di,_rt_rr
	call	_rt_pack_checked
	jc	_rt_rr_range
	mov	bx,WORD PTR [bp+4]
	mov	WORD PTR [bx],ax
	mov	WORD PTR [bx+2],dx
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	2
_rt_rr_range:
	mov	di,WORD PTR _rt_message_at
	lea	si,_rt_msg_real
	call	_rt_copy_text
	lea	si,_rt_msg_range
	call	_rt_copy_text
	call	_rt_number_text
	mov	BYTE PTR [di],0
	mov	ax,106
	jmp	_rt_fail_built
_read_real	endp

; The texts of the messages.
_rt_msg_real	db	'real',0

_TEXT	ends

_DATA	segment
_rt_in_count	dw	0	; significant digits in A
_rt_in_scale	dw	0	; the power of ten of A's last digit, before the exponent
_rt_in_exponent	dw	0
_rt_in_exponent_sign	db	0	; 1: the exponent is negative
_rt_in_fraction	db	0	; 1: after the point
_rt_in_sticky	db	0	; a digit not kept was not 0
_DATA	ends
	end
