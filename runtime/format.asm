; WRITE of a real, in the forms run86 prints.
;
; The value is first taken to 10 significant decimal digits, rounded from
; its exact binary value to the nearest (ties to even); the digits printed
; are these, rounded half away from zero to what the form shows, and zeros
; after them.
;
; With a precision p > 0: fixed point, "-" for a value below zero, the
; integer part, "." and p decimals ("-0.00" for -0.001:0:2).
;
; Without (precision 0): the floating-point form in max(width, 8) columns: a
; blank or "-", one digit, ".", width - 7 decimals, at most 9, "E", the
; exponent's sign and two digits. Width 13 prints pi as " 3.141593E+00".
;
; A negative zero prints as zero; infinities and not-a-number (which only
; bytes that the program made itself can hold) as "+Inf", "-Inf", "NaN".
; The text is right-aligned in its width and never cut.
;
; The exact value x = M * 2^k (M the 24-bit significand) is made into the
; whole number M * 2^(k+160) of 20 words at _rt_big_at: words 10 and up
; hold the integer part of x, words 0 to 9 its fraction. The integer part's
; digits come from dividing it by 10, the fraction's from multiplying it by
; 10.
	.8086
_TEXT	segment

_rt_big_bytes	EQU	40	; the number, 20 words
_rt_chunk_room	EQU	64	; the text on its way to DOS
_rt_reversed_room	EQU	40	; the integer part's digits, last first

; The 10 digits of the finite real dx:ax (not zero; its sign is ignored)
; into _rt_digits (values 0 to 9), _rt_digit_count 10, and the power of ten
; of the first into _rt_exp10.
_rt_decimal_of	proc	near
	mov	bx,dx
	shl	bx,1
	mov	bl,bh
	sub	bh,bh			; the exponent field E
	and	dx,007Fh
	or	bx,bx
	jnz	_rt_dec_normal
	mov	bx,1			; a denormal: E 1 without the hidden bit
	jmp	_rt_dec_place
_rt_dec_normal:
	or	dl,80h
_rt_dec_place:
	add	bx,10			; k + 160 = E - 150 + 160
	push	ax
	push	es
	push	ds
	pop	es
	mov	di,WORD PTR _rt_real_at
	mov	cx,20
	sub	ax,ax
	cld
	rep	stosw
	pop	es
	pop	ax
	mov	cx,bx
	and	cx,15
	shr	bx,1
	shr	bx,1
	shr	bx,1
	and	bx,0FFFEh		; the byte offset of word (k + 160) / 16
	add	bx,WORD PTR _rt_real_at
	sub	si,si
	jcxz	_rt_dec_placed
_rt_dec_shift:
	shl	ax,1
	rcl	dx,1
	rcl	si,1
	loop	_rt_dec_shift
_rt_dec_placed:
	mov	WORD PTR [bx],ax
	mov	WORD PTR [bx+2],dx
	mov	WORD PTR [bx+4],si
	; the integer part's digits, last first
	mov	di,WORD PTR _rt_real_at
	add	di,_rt_big_bytes+_rt_chunk_room
	sub	cx,cx			; cx: their count
_rt_dec_integer:
	mov	si,WORD PTR _rt_real_at
	add	si,20
	call	_rt_big_zero
	jz	_rt_dec_integer_done
	push	cx
	mov	si,WORD PTR _rt_real_at
	add	si,38			; words 19 down to 10
	mov	cx,10
	mov	bx,10
	sub	dx,dx
_rt_dec_divide:
	mov	ax,WORD PTR [si]
	div	bx
	mov	WORD PTR [si],ax
	sub	si,2
	loop	_rt_dec_divide
	pop	cx
	mov	BYTE PTR [di],dl
	inc	di
	inc	cx
	jmp	_rt_dec_integer
_rt_dec_integer_done:
	; 11 digits: the integer part's, then the fraction's
	mov	BYTE PTR _rt_sticky,0
	mov	WORD PTR _rt_exp10,-1
	sub	bx,bx			; bx: digits taken
	jcxz	_rt_dec_fraction
	mov	WORD PTR _rt_exp10,cx
	dec	WORD PTR _rt_exp10
_rt_dec_copy:
	dec	di
	mov	al,BYTE PTR [di]
	cmp	bx,11
	jae	_rt_dec_beyond
	mov	BYTE PTR _rt_digits[bx],al
	inc	bx
	jmp	_rt_dec_copied
_rt_dec_beyond:
	or	BYTE PTR _rt_sticky,al
_rt_dec_copied:
	loop	_rt_dec_copy
_rt_dec_fraction:
	cmp	bx,11
	jae	_rt_dec_taken
	call	_rt_big_times_ten
	or	bx,bx
	jnz	_rt_dec_keep
	or	al,al
	jnz	_rt_dec_keep
	dec	WORD PTR _rt_exp10	; a leading zero
	jmp	_rt_dec_fraction
_rt_dec_keep:
	mov	BYTE PTR _rt_digits[bx],al
	inc	bx
	jmp	_rt_dec_fraction
_rt_dec_taken:
	mov	si,WORD PTR _rt_real_at
	call	_rt_big_zero
	jz	_rt_dec_round
	mov	BYTE PTR _rt_sticky,1
_rt_dec_round:
	; to 10 digits, ties to even
	mov	WORD PTR _rt_digit_count,10
	mov	al,BYTE PTR _rt_digits+10
	cmp	al,5
	jb	_rt_dec_done
	ja	_rt_dec_up
	cmp	BYTE PTR _rt_sticky,0
	jne	_rt_dec_up
	test	BYTE PTR _rt_digits+9,1
	jz	_rt_dec_done
_rt_dec_up:
	mov	bx,10
	call	_rt_digits_up
_rt_dec_done:
	ret
_rt_decimal_of	endp

; ZF set when the 10 words at si are all zero.
_rt_big_zero	proc	near
	push	cx
	mov	cx,10
	sub	ax,ax
_rt_zero_next:
	or	ax,WORD PTR [si]
	add	si,2
	loop	_rt_zero_next
	pop	cx
	or	ax,ax
	ret
_rt_big_zero	endp

; The fraction (words 0 to 9) times 10: the digit that passes its top in al.
_rt_big_times_ten	proc	near
	push	bx
	push	cx
	mov	si,WORD PTR _rt_real_at
	mov	cx,10
	mov	bx,10
	sub	di,di			; the carry
_rt_ten_next:
	mov	ax,WORD PTR [si]
	mul	bx
	add	ax,di
	adc	dx,0
	mov	WORD PTR [si],ax
	mov	di,dx
	add	si,2
	loop	_rt_ten_next
	mov	ax,di
	pop	cx
	pop	bx
	ret
_rt_big_times_ten	endp

; Adds one unit to the digit before position bx (bx > 0 digits kept):
; nines become zeros; past the first digit a 1 is put in front and the
; power of ten grows.
_rt_digits_up	proc	near
	dec	bx
	js	_rt_up_front
	cmp	BYTE PTR _rt_digits[bx],9
	jne	_rt_up_digit
	mov	BYTE PTR _rt_digits[bx],0
	jmp	_rt_digits_up
_rt_up_digit:
	inc	BYTE PTR _rt_digits[bx]
	ret
_rt_up_front:
	mov	bx,WORD PTR _rt_digit_count	; all were nines, now zeros
	mov	BYTE PTR _rt_digits[bx],0
	mov	BYTE PTR _rt_digits,1
	inc	WORD PTR _rt_digit_count
	inc	WORD PTR _rt_exp10
	ret
_rt_digits_up	endp

; Keeps ax significant digits (ax <= 0: the value rounds to zero or to one
; unit of the last place kept), rounding half away from zero.
_rt_keep_digits	proc	near
	mov	bx,WORD PTR _rt_digit_count
	or	bx,bx
	jz	_rt_keep_done
	cmp	ax,bx
	jge	_rt_keep_done
	or	ax,ax
	jl	_rt_keep_none
	mov	bx,ax
	mov	WORD PTR _rt_digit_count,ax
	cmp	BYTE PTR _rt_digits[bx],5
	jae	_rt_digits_up
	or	bx,bx
	jnz	_rt_keep_done
_rt_keep_none:
	mov	WORD PTR _rt_digit_count,0
_rt_keep_done:
	ret
_rt_keep_digits	endp

; The character of digit ax (counted from the first) in al: '0' past the
; digits kept and before the first.
_rt_digit_char	proc	near
	or	ax,ax
	jl	_rt_digit_zero
	cmp	ax,WORD PTR _rt_digit_count
	jge	_rt_digit_zero
	push	bx
	mov	bx,ax
	mov	al,BYTE PTR _rt_digits[bx]
	pop	bx
	add	al,'0'
	ret
_rt_digit_zero:
	mov	al,'0'
	ret
_rt_digit_char	endp

; Puts the character al into the text on its way to the file.
_rt_put_char	proc	near
	push	bx
	mov	bx,WORD PTR _rt_chunk_length
	cmp	bx,_rt_chunk_room
	jb	_rt_put_room
	push	ax
	call	_rt_flush_chunk
	pop	ax
	sub	bx,bx
_rt_put_room:
	add	bx,WORD PTR _rt_real_at
	mov	BYTE PTR [bx+_rt_big_bytes],al
	inc	WORD PTR _rt_chunk_length
	pop	bx
	ret
_rt_put_char	endp

; Writes the text so far to the file.
_rt_flush_chunk	proc	near
	push	bx
	push	cx
	mov	bx,WORD PTR _rt_out_handle
	mov	cx,WORD PTR _rt_chunk_length
	mov	dx,WORD PTR _rt_real_at
	add	dx,_rt_big_bytes
	call	_rt_write
	mov	WORD PTR _rt_chunk_length,0
	pop	cx
	pop	bx
	ret
_rt_flush_chunk	endp

; Puts the digits ax up to (not with) bx; '0' where there is none.
_rt_put_digits	proc	near
	cmp	ax,bx
	jge	_rt_put_digits_done
	push	ax
	call	_rt_digit_char
	call	_rt_put_char
	pop	ax
	inc	ax
	jmp	_rt_put_digits
_rt_put_digits_done:
	ret
_rt_put_digits	endp

; The floating-point form, cx the width.
_rt_floating	proc	near
	cmp	cx,8
	jge	_rt_floating_wide
	mov	cx,8
_rt_floating_wide:
	sub	cx,7			; the decimals, at most 9
	cmp	cx,9
	jle	_rt_floating_decimals
	mov	cx,9
_rt_floating_decimals:
	mov	ax,cx
	inc	ax
	call	_rt_keep_digits
	mov	ax,cx
	add	ax,7
	call	_rt_pad
	mov	al,' '
	cmp	BYTE PTR _rt_real_negative,0
	je	_rt_floating_sign
	mov	al,'-'
_rt_floating_sign:
	call	_rt_put_char
	sub	ax,ax
	call	_rt_digit_char
	call	_rt_put_char
	mov	al,'.'
	call	_rt_put_char
	mov	ax,1
	mov	bx,cx
	inc	bx
	call	_rt_put_digits
	mov	al,'E'
	call	_rt_put_char
	mov	ax,WORD PTR _rt_exp10
	mov	dl,'+'
	or	ax,ax
	jns	_rt_floating_exponent
	mov	dl,'-'
	neg	ax
_rt_floating_exponent:
	push	ax
	mov	al,dl
	call	_rt_put_char
	pop	ax
	mov	bl,10
	div	bl
	add	ax,3030h		; the tens in al, the units in ah
	push	ax
	call	_rt_put_char
	pop	ax
	mov	al,ah
	jmp	_rt_put_char
_rt_floating	endp

; Fixed point, cx the precision (above 0).
_rt_fixed	proc	near
	mov	ax,WORD PTR _rt_exp10
	inc	ax
	add	ax,cx
	call	_rt_keep_digits
	mov	si,1			; si: the digits before the point
	cmp	WORD PTR _rt_digit_count,0
	je	_rt_fixed_length
	mov	si,WORD PTR _rt_exp10
	inc	si
	cmp	si,1
	jge	_rt_fixed_length
	mov	si,1
_rt_fixed_length:
	mov	ax,si
	add	ax,cx
	inc	ax
	add	al,BYTE PTR _rt_real_negative
	adc	ah,0
	call	_rt_pad
	cmp	BYTE PTR _rt_real_negative,0
	je	_rt_fixed_integer
	mov	al,'-'
	call	_rt_put_char
_rt_fixed_integer:
	cmp	WORD PTR _rt_digit_count,0
	je	_rt_fixed_zero
	cmp	WORD PTR _rt_exp10,0
	jl	_rt_fixed_zero
	sub	ax,ax
	mov	bx,si
	call	_rt_put_digits
	jmp	_rt_fixed_point
_rt_fixed_zero:
	mov	al,'0'
	call	_rt_put_char
_rt_fixed_point:
	mov	al,'.'
	call	_rt_put_char
	mov	ax,WORD PTR _rt_exp10	; digits exp10 + 1 to exp10 + p
	inc	ax
	mov	bx,ax
	add	bx,cx
	jmp	_rt_put_digits
_rt_fixed	endp

; The blanks before a text of ax characters in the width [bp+6].
_rt_pad	proc	near
	push	bx
	push	cx
	push	si
	mov	cx,ax
	mov	ax,WORD PTR [bp+6]
	cmp	ax,cx
	jle	_rt_pad_done
	sub	ax,cx
	sub	cx,cx
	mov	bx,WORD PTR _rt_out_handle
	call	_rt_padded
_rt_pad_done:
	pop	si
	pop	cx
	pop	bx
	ret
_rt_pad	endp

; _write_real(f, real, width, precision); keeps f.
_write_real	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+12]
	call	_rt_output_handle
	mov	WORD PTR _rt_out_handle,bx
	mov	WORD PTR _rt_chunk_length,0
	mov	dx,WORD PTR [bp+10]
	mov	ax,WORD PTR [bp+8]
	mov	cx,dx
	and	cx,7F80h
	cmp	cx,7F80h
	je	_rt_wr_special
	mov	BYTE PTR _rt_real_negative,0
	mov	cx,dx
	and	cx,7FFFh
	or	cx,ax
	jz	_rt_wr_zero
	test	dh,80h
	jz	_rt_wr_digits
	mov	BYTE PTR _rt_real_negative,1
_rt_wr_digits:
	call	_rt_decimal_of
	jmp	_rt_wr_form
_rt_wr_zero:
	mov	WORD PTR _rt_digit_count,0
	mov	WORD PTR _rt_exp10,0
_rt_wr_form:
	mov	cx,WORD PTR [bp+4]
	cmp	cx,0
	jle	_rt_wr_floating
	call	_rt_fixed
	jmp	_rt_wr_done
_rt_wr_floating:
	mov	cx,WORD PTR [bp+6]
	call	_rt_floating
_rt_wr_done:
	call	_rt_flush_chunk
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	8
_rt_wr_special:
	lea	si,_rt_text_nan
	mov	cx,3
	and	dx,007Fh
	or	dx,ax
	jnz	_rt_wr_special_put
	lea	si,_rt_text_plus_inf
	mov	cx,4
	test	BYTE PTR [bp+11],80h
	jz	_rt_wr_special_put
	lea	si,_rt_text_minus_inf
_rt_wr_special_put:
	mov	ax,WORD PTR [bp+6]
	call	_rt_padded
	jmp	_rt_wr_done
_write_real	endp

_TEXT	ends

_DATA	segment
_rt_digits	db	12 dup(0)	; the digits of the value, 0 to 9 each
_rt_digit_count	dw	0
_rt_exp10	dw	0
_rt_sticky	db	0		; digits beyond the 11th are not all zero
_rt_real_negative	db	0
_rt_out_handle	dw	0
_rt_chunk_length	dw	0
_rt_text_nan	db	'NaN'
_rt_text_plus_inf	db	'+Inf'
_rt_text_minus_inf	db	'-Inf'
_DATA	ends
	end
