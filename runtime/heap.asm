; NEW and DISPOSE. The heap runs from the start of the stack segment (after
; all data) up to _rt_heap_top; the stack comes down to meet it. Each block
; is a header word, its size (even) with bit 0 set while it is in use, and
; the bytes. NEW takes the first free block that is large enough, splitting
; it, else a new block at the top; a NEW that would bring the top within
; 512 bytes of the stack is run-time error 203. DISPOSE frees the block,
; joins neighbouring free blocks, and lowers the top when the last block is
; free. Blocks are zeroed; sizes are rounded up to even (0 to 2).
	.8086
_TEXT	segment

; _new(pointer variable address, size).
_new	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	di
	cmp	BYTE PTR _rt_initialised,0
	jne	_rt_new_ready
	mov	ax,204
	lea	dx,_rt_msg_new_early
	jmp	_rt_fail
_rt_new_ready:
	mov	cx,WORD PTR [bp+4]
	inc	cx
	and	cx,0FFFEh
	jnz	_rt_new_sized
	mov	cx,2
_rt_new_sized:
	mov	bx,WORD PTR _rt_heap_start
_rt_new_next:
	cmp	bx,WORD PTR _rt_heap_top
	jae	_rt_new_top
	mov	ax,WORD PTR [bx]
	test	ax,1
	jnz	_rt_new_skip
	cmp	ax,cx
	jb	_rt_new_skip
	sub	ax,cx			; a free block large enough: split off the rest
	cmp	ax,2
	jb	_rt_new_whole
	sub	ax,2
	mov	di,bx
	add	di,cx
	mov	WORD PTR [di+2],ax
	jmp	_rt_new_take
_rt_new_whole:
	mov	cx,WORD PTR [bx]
	jmp	_rt_new_take
_rt_new_skip:
	and	ax,0FFFEh
	add	bx,ax
	add	bx,2
	jmp	_rt_new_next
_rt_new_top:
	mov	ax,bx			; a new block at the top
	add	ax,cx
	jc	_rt_new_full
	add	ax,2
	jc	_rt_new_full
	lea	dx,[bp+4]		; the stack pointer at the call
	sub	dx,512
	jb	_rt_new_full
	cmp	ax,dx
	ja	_rt_new_full
	mov	WORD PTR _rt_heap_top,ax
_rt_new_take:
	mov	ax,cx
	or	ax,1
	mov	WORD PTR [bx],ax
	add	bx,2
	mov	di,WORD PTR [bp+6]
	mov	WORD PTR [di],bx
	mov	di,bx
	sub	ax,ax
	cld
	rep	stosb
	pop	di
	pop	cx
	pop	bx
	pop	bp
	ret	4
_rt_new_full:
	mov	ax,203
	lea	dx,_rt_msg_heap_full
	jmp	_rt_fail
_new	endp

; _dispose(pointer variable address, size): the pointer keeps its value.
_dispose	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	di
	mov	di,WORD PTR [bp+6]
	mov	di,WORD PTR [di]
	or	di,di
	jnz	_rt_dispose_find
	mov	ax,204
	lea	si,_rt_msg_dispose
	lea	dx,_rt_msg_dispose_nil
	jmp	_rt_fail_two
_rt_dispose_find:
	sub	di,2
	mov	bx,WORD PTR _rt_heap_start
_rt_dispose_next:
	cmp	bx,WORD PTR _rt_heap_top
	jae	_rt_dispose_bad
	mov	ax,WORD PTR [bx]
	cmp	bx,di
	je	_rt_dispose_found
	and	ax,0FFFEh
	add	bx,ax
	add	bx,2
	jmp	_rt_dispose_next
_rt_dispose_found:
	test	ax,1
	jz	_rt_dispose_bad
	and	WORD PTR [bx],0FFFEh
	call	_rt_heap_join
	pop	di
	pop	cx
	pop	bx
	pop	bp
	ret	4
_rt_dispose_bad:
	mov	ax,204
	lea	si,_rt_msg_dispose
	lea	dx,_rt_msg_dispose_bad
	jmp	_rt_fail_two
_dispose	endp

; Joins each run of free blocks into one; a free block at the top goes.
_rt_heap_join	proc	near
	mov	bx,WORD PTR _rt_heap_start
_rt_join_next:
	cmp	bx,WORD PTR _rt_heap_top
	jae	_rt_join_done
	mov	ax,WORD PTR [bx]
	test	ax,1
	jnz	_rt_join_skip
	mov	di,bx			; free: take in the free blocks after it
	add	di,ax
	add	di,2
	cmp	di,WORD PTR _rt_heap_top
	jb	_rt_join_more
	mov	WORD PTR _rt_heap_top,bx
	ret
_rt_join_more:
	mov	cx,WORD PTR [di]
	test	cx,1
	jnz	_rt_join_skip
	add	ax,cx
	add	ax,2
	mov	WORD PTR [bx],ax
	jmp	_rt_join_next
_rt_join_skip:
	and	ax,0FFFEh
	add	bx,ax
	add	bx,2
	jmp	_rt_join_next
_rt_join_done:
	ret
_rt_heap_join	endp

; The texts of the messages.
_rt_msg_new_early	db	'NEW before _init',0
_rt_msg_heap_full	db	'heap exhausted',0
_rt_msg_dispose	db	'DISPOSE of a ',0
_rt_msg_dispose_nil	db	'nil pointer',0
_rt_msg_dispose_bad	db	'pointer that NEW did not give or that is already disposed',0

_TEXT	ends

_DATA	segment
_rt_heap_start	dw	0
_rt_heap_top	dw	0
_DATA	ends
	end
