; PACK and UNPACK: the components of the array a from a[i] on are copied
; into the whole of z (PACK) or from z (UNPACK), byte for byte, as packed
; and unpacked arrays are laid out alike. When a from a[i] on holds fewer
; components than z, run-time error 208.
	.8086
_TEXT	segment

; _pack(a, i, z, a's low bound, a's high bound, z's number of components,
; the size of a component).
_pack	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	ax,WORD PTR [bp+14]
	mov	bx,WORD PTR [bp+16]
	lea	dx,_rt_msg_pack_range
	call	_rt_array_start
	mov	di,WORD PTR [bp+12]
	call	_rt_copy_bytes
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	14
_pack	endp

; _unpack(z, a, i, a's low bound, a's high bound, z's number of components,
; the size of a component).
_unpack	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	ax,WORD PTR [bp+12]
	mov	bx,WORD PTR [bp+14]
	lea	dx,_rt_msg_unpack_range
	call	_rt_array_start
	mov	di,si
	mov	si,WORD PTR [bp+16]
	call	_rt_copy_bytes
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	14
_unpack	endp

; The address of a[i] in si and the bytes of z's components in cx: ax is
; i, bx the address of a, and bp the frame of PACK or UNPACK, whose last
; four arguments are a's bounds, z's number of components and the size of
; one. When a from a[i] on holds fewer components, run-time error 208 with
; the message at dx.
_rt_array_start	proc	near
	cmp	ax,WORD PTR [bp+10]	; i below the low bound
	jl	_rt_array_range
	sub	ax,WORD PTR [bp+10]	; the components before a[i]
	mov	si,ax
	add	ax,WORD PTR [bp+6]	; and z's after them
	jc	_rt_array_range
	mov	cx,WORD PTR [bp+8]	; a's components
	sub	cx,WORD PTR [bp+10]
	inc	cx
	cmp	ax,cx
	ja	_rt_array_range
	mov	ax,si
	mul	WORD PTR [bp+4]
	add	ax,bx
	mov	si,ax
	mov	ax,WORD PTR [bp+6]
	mul	WORD PTR [bp+4]
	mov	cx,ax
	ret
_rt_array_range:
	mov	ax,208
	jmp	_rt_fail
_rt_array_start	endp

; Copies cx bytes from si to di, from the last byte when di lies above si,
; so that overlapping arrays are copied as their values were.
_rt_copy_bytes	proc	near
	push	es
	push	ds
	pop	es
	cmp	di,si
	jbe	_rt_copy_up
	add	si,cx
	dec	si
	add	di,cx
	dec	di
	std
	rep	movsb
	cld
	pop	es
	ret
_rt_copy_up:
	cld
	rep	movsb
	pop	es
	ret
_rt_copy_bytes	endp

; The texts of the messages.
_rt_msg_pack_range	db	'PACK index out of range',0
_rt_msg_unpack_range	db	'UNPACK index out of range',0

_TEXT	ends
	end
