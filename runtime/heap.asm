; NEW and DISPOSE. The heap runs from the start of the stack segment (after
; all data) up to _rt_heap_top; the stack comes down to meet it. Each block
; is a header word, its size (even) with bit 0 set while it is in use, and
; the bytes. NEW takes the first free block that is large enough, splitting
; it, else a new block at the top; a NEW that would bring the top within
; 512 bytes of the stack is run-time error 203. DISPOSE frees the block,
; joins neighbouring free blocks, and lowers the top when the last block is
; free. Blocks are zeroed; sizes are rounded up to even (0 to 2).
;
; A block of NEW with tag values has two words more at its end: the number
; of its list of tag values, and the address of the next such block in use
; (0 at the end of the list that begins at _rt_tagged). DISPOSE with tag
; values must give the same number; DISPOSE without them is refused for
; such a block.
	.8086
_TEXT	segment

; _new(pointer variable address, size).
_new	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	di
	mov	cx,WORD PTR [bp+4]
	mov	di,WORD PTR [bp+6]
	call	_rt_new_block
	pop	di
	pop	cx
	pop	bx
	pop	bp
	ret	4
_new	endp

; _new_tags(pointer variable address, size, number of the list of tag
; values): a block of the size rounded up to even and the two words.
_new_tags	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	di
	mov	cx,WORD PTR [bp+6]
	inc	cx
	jz	_rt_new_tags_full
	and	cx,0FFFEh
	add	cx,4
	jc	_rt_new_tags_full
	mov	di,WORD PTR [bp+8]
	call	_rt_new_block
	mov	di,WORD PTR [bx-2]	; the end of the block: its two words before it
	and	di,0FFFEh
	add	di,bx
	mov	ax,WORD PTR [bp+4]
	mov	WORD PTR [di-4],ax
	mov	ax,WORD PTR _rt_tagged
	mov	WORD PTR [di-2],ax
	mov	WORD PTR _rt_tagged,bx
	pop	di
	pop	cx
	pop	bx
	pop	bp
	ret	6
_rt_new_tags_full:
	jmp	_rt_heap_full
_new_tags	endp

; A new block of cx bytes for NEW; its address goes into the word at di and
; into bx. bp is the frame of NEW, its arguments at [bp+4] on.
_rt_new_block	proc	near
	cmp	BYTE PTR _rt_initialised,0
	jne	_rt_new_ready
	mov	ax,204
	lea	dx,_rt_msg_new_early
	jmp	_rt_fail
_rt_new_ready:
	push	di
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
	jc	_rt_heap_full
	add	ax,2
	jc	_rt_heap_full
	lea	dx,[bp+4]		; the stack pointer at the call
	sub	dx,512
	jb	_rt_heap_full
	cmp	ax,dx
	ja	_rt_heap_full
	mov	WORD PTR _rt_heap_top,ax
_rt_new_take:
	mov	ax,cx
	or	ax,1
	mov	WORD PTR [bx],ax
	add	bx,2
	pop	di
	mov	WORD PTR [di],bx
	mov	di,bx
	sub	ax,ax
	cld
	rep	stosb
	ret
_rt_new_block	endp

; Run-time error 203; bp is the frame of NEW.
_rt_heap_full	proc	near
	mov	ax,203
	lea	dx,_rt_msg_heap_full
	jmp	_rt_fail
_rt_heap_full	endp

; _dispose(pointer variable address, size): the pointer keeps its value.
_dispose	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	di
	push	si
	mov	di,WORD PTR [bp+6]
	call	_rt_live_block
	lea	ax,[bx+2]
	call	_rt_find_tagged
	jnc	_rt_dispose_tagged
	and	WORD PTR [bx],0FFFEh
	call	_rt_heap_join
	pop	si
	pop	di
	pop	cx
	pop	bx
	pop	bp
	ret	4
_rt_dispose_tagged:
	mov	ax,204
	lea	dx,_rt_msg_dispose_untagged
	jmp	_rt_fail
_dispose	endp

; _dispose_tags(pointer variable address, size, number of the list of tag
; values): the number must be that of the block's NEW.
_dispose_tags	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	di
	push	si
	mov	di,WORD PTR [bp+8]
	call	_rt_live_block
	lea	ax,[bx+2]
	call	_rt_find_tagged
	jc	_rt_dispose_not_tagged
	mov	di,WORD PTR [bx]	; the end of the block: its two words before it
	and	di,0FFFEh
	add	di,ax
	mov	ax,WORD PTR [di-4]
	cmp	ax,WORD PTR [bp+4]
	jne	_rt_dispose_other_tags
	mov	ax,WORD PTR [di-2]	; out of the list of blocks with tag values
	mov	WORD PTR [si],ax
	and	WORD PTR [bx],0FFFEh
	call	_rt_heap_join
	pop	si
	pop	di
	pop	cx
	pop	bx
	pop	bp
	ret	6
_rt_dispose_not_tagged:
	mov	ax,204
	lea	dx,_rt_msg_dispose_tags_new
	jmp	_rt_fail
_rt_dispose_other_tags:
	mov	ax,204
	lea	dx,_rt_msg_dispose_other_tags
	jmp	_rt_fail
_dispose_tags	endp

; The header of the block in use whose address the pointer variable at di
; holds, in bx; run-time error 204 for a nil pointer or one that NEW did not
; give. bp is the frame of DISPOSE.
_rt_live_block	proc	near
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
	ret
_rt_dispose_bad:
	mov	ax,204
	lea	si,_rt_msg_dispose
	lea	dx,_rt_msg_dispose_bad
	jmp	_rt_fail_two
_rt_live_block	endp

; Finds the block at ax in the list of blocks with tag values: carry clear
; and si the address of the word that holds ax (_rt_tagged or the next word
; of the block before it), or carry set when it is not there. Keeps ax and
; bx.
_rt_find_tagged	proc	near
	lea	si,_rt_tagged
_rt_tagged_next:
	mov	dx,WORD PTR [si]
	or	dx,dx
	jz	_rt_tagged_none
	cmp	dx,ax
	je	_rt_tagged_found
	mov	si,dx			; the next word of block dx, at its end
	mov	dx,WORD PTR [si-2]
	and	dx,0FFFEh
	add	si,dx
	sub	si,2
	jmp	_rt_tagged_next
_rt_tagged_found:
	clc
	ret
_rt_tagged_none:
	stc
	ret
_rt_find_tagged	endp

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
_rt_msg_dispose_untagged	db	'DISPOSE without the tag values that NEW was given',0
_rt_msg_dispose_tags_new	db	'DISPOSE with tag values of a pointer that NEW gave without them',0
_rt_msg_dispose_other_tags	db	'DISPOSE with other tag values than NEW was given',0

_TEXT	ends

_DATA	segment
_rt_heap_start	dw	0
_rt_heap_top	dw	0
_rt_tagged	dw	0
_DATA	ends
	end
