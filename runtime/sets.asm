; The set accumulator and the set operations. A set is 32 bytes, element e
; (0 to 255) being bit e mod 8 of byte e div 8; the empty set is all zero.
; The left operand of a binary operation is the 32 bytes that the program
; pushed, the right one the accumulator.
	.8086
_TEXT	segment

; _clear_sx: empties the accumulator.
_clear_sx	proc	near
	push	cx
	push	di
	lea	di,_rt_sx
	mov	cx,16
	sub	ax,ax
	cld
	rep	stosw
	pop	di
	pop	cx
	ret
_clear_sx	endp

; The bit of element ax: bx the byte's offset in a set, al the mask.
; Element outside 0..255: run-time error 201 (bp is the routine's frame).
_rt_element_bit	proc	near
	cmp	ax,255
	ja	_rt_element_error
	mov	bx,ax
	mov	cl,3
	shr	bx,cl
	mov	cl,al
	and	cl,7
	mov	al,1
	shl	al,cl
	ret
_rt_element_error:
	push	ax
	lea	si,_rt_msg_element
	mov	di,WORD PTR _rt_message_at
	call	_rt_copy_text
	pop	ax
	call	_rt_signed_text
	lea	si,_rt_msg_outside
	call	_rt_copy_text
	mov	BYTE PTR [di],0
	mov	ax,201
	jmp	_rt_fail_built
_rt_element_bit	endp

; _add_element(e).
_add_element	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	mov	ax,WORD PTR [bp+4]
	call	_rt_element_bit
	or	BYTE PTR _rt_sx[bx],al
	pop	cx
	pop	bx
	pop	bp
	ret	2
_add_element	endp

; _add_range_element(low, high): nothing when low is above high.
_add_range_element	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	mov	si,WORD PTR [bp+6]
	cmp	si,WORD PTR [bp+4]
	jg	_rt_range_done
	mov	ax,si
	call	_rt_element_bit
	mov	ax,WORD PTR [bp+4]
	call	_rt_element_bit
_rt_range_next:
	mov	ax,si
	call	_rt_element_bit
	or	BYTE PTR _rt_sx[bx],al
	inc	si
	cmp	si,WORD PTR [bp+4]
	jle	_rt_range_next
_rt_range_done:
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	4
_add_range_element	endp

; _load_sx(address): the set there into the accumulator.
_load_sx	proc	near
	push	bp
	mov	bp,sp
	push	cx
	push	si
	push	di
	mov	si,WORD PTR [bp+4]
	lea	di,_rt_sx
	mov	cx,32
	cld
	rep	movsb
	pop	di
	pop	si
	pop	cx
	pop	bp
	ret	2
_load_sx	endp

; _copy_sx(address): the accumulator into the set there.
_copy_sx	proc	near
	push	bp
	mov	bp,sp
	push	cx
	push	si
	push	di
	mov	di,WORD PTR [bp+4]
	lea	si,_rt_sx
	mov	cx,32
	cld
	rep	movsb
	pop	di
	pop	si
	pop	cx
	pop	bp
	ret	2
_copy_sx	endp

; _push_sx: the accumulator into the 32 bytes the caller reserved on the
; stack just before the call; they stay.
_push_sx	proc	near
	push	bp
	mov	bp,sp
	push	cx
	push	si
	push	di
	lea	di,[bp+4]
	lea	si,_rt_sx
	mov	cx,32
	cld
	rep	movsb
	pop	di
	pop	si
	pop	cx
	pop	bp
	ret
_push_sx	endp

; _set_union(left set): accumulator := left + accumulator.
_set_union	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	si
	lea	si,[bp+4]
	sub	bx,bx
_rt_union_next:
	mov	al,BYTE PTR [bx+si]
	or	BYTE PTR _rt_sx[bx],al
	inc	bx
	cmp	bx,32
	jb	_rt_union_next
	pop	si
	pop	bx
	pop	bp
	ret	32
_set_union	endp

; _set_intersection(left set): accumulator := left * accumulator.
_set_intersection	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	si
	lea	si,[bp+4]
	sub	bx,bx
_rt_intersection_next:
	mov	al,BYTE PTR [bx+si]
	and	BYTE PTR _rt_sx[bx],al
	inc	bx
	cmp	bx,32
	jb	_rt_intersection_next
	pop	si
	pop	bx
	pop	bp
	ret	32
_set_intersection	endp

; _set_difference(left set): accumulator := left - accumulator.
_set_difference	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	si
	lea	si,[bp+4]
	sub	bx,bx
_rt_difference_next:
	mov	al,BYTE PTR _rt_sx[bx]
	not	al
	and	al,BYTE PTR [bx+si]
	mov	BYTE PTR _rt_sx[bx],al
	inc	bx
	cmp	bx,32
	jb	_rt_difference_next
	pop	si
	pop	bx
	pop	bp
	ret	32
_set_difference	endp

; Compares the left set at [bp+4] with the accumulator: al bit 0 set when
; left has an element the accumulator lacks, bit 1 when the accumulator
; has one that left lacks.
_rt_set_compare	proc	near
	push	bx
	push	si
	lea	si,[bp+4]
	sub	bx,bx
	sub	dl,dl
_rt_compare_next:
	mov	al,BYTE PTR [bx+si]
	mov	ah,BYTE PTR _rt_sx[bx]
	not	ah
	test	al,ah
	jz	_rt_compare_left
	or	dl,1
_rt_compare_left:
	not	ah
	not	al
	test	al,ah
	jz	_rt_compare_done
	or	dl,2
_rt_compare_done:
	inc	bx
	cmp	bx,32
	jb	_rt_compare_next
	mov	al,dl
	sub	ah,ah
	pop	si
	pop	bx
	ret
_rt_set_compare	endp

; _set_le(left set): left <= accumulator.
_set_le	proc	near
	push	bp
	mov	bp,sp
	call	_rt_set_compare
	and	ax,1
	xor	ax,1
	pop	bp
	ret	32
_set_le	endp

; _set_ge(left set): left >= accumulator.
_set_ge	proc	near
	push	bp
	mov	bp,sp
	call	_rt_set_compare
	shr	ax,1
	xor	ax,1
	pop	bp
	ret	32
_set_ge	endp

; _set_eq(left set).
_set_eq	proc	near
	push	bp
	mov	bp,sp
	call	_rt_set_compare
	cmp	ax,0
	mov	ax,1
	je	_rt_eq_done
	sub	ax,ax
_rt_eq_done:
	pop	bp
	ret	32
_set_eq	endp

; _set_ne(left set).
_set_ne	proc	near
	push	bp
	mov	bp,sp
	call	_rt_set_compare
	cmp	ax,0
	mov	ax,0
	je	_rt_ne_done
	mov	ax,1
_rt_ne_done:
	pop	bp
	ret	32
_set_ne	endp

; _set_in(e): e in the accumulator; a value outside 0..255 is in no set.
_set_in	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	mov	ax,WORD PTR [bp+4]
	cmp	ax,255
	ja	_rt_in_no
	call	_rt_element_bit
	and	al,BYTE PTR _rt_sx[bx]
	jz	_rt_in_no
	mov	ax,1
	jmp	_rt_in_done
_rt_in_no:
	sub	ax,ax
_rt_in_done:
	pop	cx
	pop	bx
	pop	bp
	ret	2
_set_in	endp

; The texts of the messages.
_rt_msg_element	db	'set element ',0
_rt_msg_outside	db	' outside 0..255',0

_TEXT	ends

_DATA	segment
_rt_sx	db	32 dup(0)
_DATA	ends
	end
