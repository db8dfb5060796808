; The checks of a program compiled with -r. _check_stack, _check_pointer
; and _check_set look at what only the library knows (the stack against
; the heap, a pointer against the blocks of NEW, the accumulator against a
; subrange): they return when the check passes and keep every register, ax
; and dx too; only the flags change. The others are where the checks that
; the compiled code makes inline go when they fail: each reports its
; run-time error with the value (and the bounds) and does not return.
	.8086
_TEXT	segment

; _check_stack: at the entry of a routine, after its frame is made: from
; the stack pointer of the call down to the top of the heap there must be
; 512 bytes of room, and the frame must not have wrapped around below
; address 0 (then it lies above its own bp).
_check_stack	proc	near
	push	bp
	mov	bp,sp
	push	ax
	lea	ax,[bp+4]		; the stack pointer at the call
	cmp	ax,WORD PTR [bp]
	ja	_rt_stack_overflow
	mov	ax,WORD PTR _rt_heap_top
	add	ax,508		; 512 less the 4 bytes between bp and the call's sp
	jc	_rt_stack_overflow
	cmp	ax,bp
	ja	_rt_stack_overflow
	pop	ax
	pop	bp
	ret
_check_stack	endp

; Run-time error 202. The report is made on the routine's own frame, above
; the room it asked for, so that it overwrites nothing of the library's.
_rt_stack_overflow	proc	near
	mov	bx,WORD PTR [bp+2]
	mov	sp,WORD PTR [bp]
	lea	si,_rt_msg_stack
	mov	di,WORD PTR _rt_message_at
	call	_rt_copy_text
	mov	BYTE PTR [di],0
	mov	ax,202
	mov	dx,WORD PTR _rt_message_at
	jmp	_rt_report
_rt_stack_overflow	endp

; _check_pointer: the pointer in ax, about to be followed, must be the
; address of a block in use of the heap: not NIL, not a block disposed, not
; an address NEW never gave.
_check_pointer	proc	near
	push	bp
	mov	bp,sp
	push	ax
	push	bx
	push	dx
	or	ax,ax
	jz	_rt_pointer_nil
	sub	ax,2			; its header
	mov	bx,WORD PTR _rt_heap_start
_rt_pointer_next:
	cmp	bx,WORD PTR _rt_heap_top
	jae	_rt_pointer_bad
	mov	dx,WORD PTR [bx]
	cmp	bx,ax
	je	_rt_pointer_found
	ja	_rt_pointer_bad
	and	dx,0FFFEh
	add	bx,dx
	add	bx,2
	jmp	_rt_pointer_next
_rt_pointer_found:
	test	dx,1
	jz	_rt_pointer_bad
	pop	dx
	pop	bx
	pop	ax
	pop	bp
	ret
_rt_pointer_nil:
	mov	ax,217
	lea	dx,_rt_msg_nil
	jmp	_rt_fail
_rt_pointer_bad:
	mov	ax,218
	lea	dx,_rt_msg_dangling
	jmp	_rt_fail
_check_pointer	endp

; _check_set(low, high): every element of the accumulator within low..high.
_check_set	proc	near
	push	bp
	mov	bp,sp
	push	ax
	push	bx
	push	cx
	push	dx
	sub	bx,bx			; the byte
	sub	dx,dx			; its first element
_rt_set_byte:
	mov	al,BYTE PTR _rt_sx[bx]
	mov	cx,dx			; the element of the lowest bit of al
_rt_set_bit:
	or	al,al
	jz	_rt_set_byte_done
	shr	al,1
	jnc	_rt_set_not_member
	cmp	cx,WORD PTR [bp+6]
	jl	_rt_set_outside
	cmp	cx,WORD PTR [bp+4]
	jg	_rt_set_outside
_rt_set_not_member:
	inc	cx
	jmp	_rt_set_bit
_rt_set_byte_done:
	inc	bx
	add	dx,8
	cmp	bx,32
	jb	_rt_set_byte
	pop	dx
	pop	cx
	pop	bx
	pop	ax
	pop	bp
	ret	4
_rt_set_outside:
	mov	ax,cx
	lea	si,_rt_msg_set
	mov	di,WORD PTR _rt_message_at
	call	_rt_copy_value
	mov	cx,214
	mov	ax,WORD PTR [bp+6]
	mov	dx,WORD PTR [bp+4]
	jmp	_rt_fail_bounds
_check_set	endp

; (value, low, high): the value outside its bounds.
_index_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,211
	lea	si,_rt_msg_index
	jmp	_rt_fail_outside
_index_error	endp

_range_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,212
	lea	si,_rt_msg_value
	jmp	_rt_fail_outside
_range_error	endp

_for_first_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,213
	lea	si,_rt_msg_for_first
	jmp	_rt_fail_outside
_for_first_error	endp

_for_last_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,213
	lea	si,_rt_msg_for_last
	jmp	_rt_fail_outside
_for_last_error	endp

_overflow_error	proc	near
	push	bp
	mov	bp,sp
	mov	ax,215
	lea	dx,_rt_msg_integer_overflow
	jmp	_rt_fail
_overflow_error	endp

; (value): the value with the text before it and, from dx, the text after.
_case_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,216
	lea	si,_rt_msg_case
	jmp	_rt_fail_value
_case_error	endp

_succ_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,219
	lea	si,_rt_msg_succ
	jmp	_rt_fail_value
_succ_error	endp

_pred_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,219
	lea	si,_rt_msg_pred
	jmp	_rt_fail_value
_pred_error	endp

_chr_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,219
	lea	si,_rt_msg_chr
	lea	dx,_rt_msg_chr_tail
	jmp	_rt_fail_value_tail
_chr_error	endp

_mod_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,220
	lea	si,_rt_msg_mod
	jmp	_rt_fail_value
_mod_error	endp

_width_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,221
	lea	si,_rt_msg_width
	lea	dx,_rt_msg_below_one
	jmp	_rt_fail_value_tail
_width_error	endp

_precision_error	proc	near
	push	bp
	mov	bp,sp
	mov	cx,221
	lea	si,_rt_msg_precision
	lea	dx,_rt_msg_below_one
	jmp	_rt_fail_value_tail
_precision_error	endp

; The text at si and the signed number ax at di; di ends after them.
_rt_copy_value	proc	near
	push	ax
	call	_rt_copy_text
	pop	ax
	call	_rt_signed_text
	ret
_rt_copy_value	endp

; Run-time error cx: "TEXT V outside L..H", TEXT at si, V, L and H the
; arguments of the routine whose frame bp is.
_rt_fail_outside	proc	near
	mov	ax,WORD PTR [bp+8]
	mov	di,WORD PTR _rt_message_at
	call	_rt_copy_value
	mov	ax,WORD PTR [bp+6]
	mov	dx,WORD PTR [bp+4]
	jmp	_rt_fail_bounds
_rt_fail_outside	endp

; Run-time error cx: the message so far at di, then " outside L..H", L in
; ax and H in dx.
_rt_fail_bounds	proc	near
	push	dx
	lea	si,_rt_msg_outside_range
	call	_rt_copy_value
	lea	si,_rt_msg_dots
	pop	ax
	call	_rt_copy_value
	mov	BYTE PTR [di],0
	mov	ax,cx
	jmp	_rt_fail_built
_rt_fail_bounds	endp

; Run-time error cx: "TEXT V", TEXT at si and V the one argument of the
; routine whose frame bp is; with _rt_fail_value_tail the text at dx after.
_rt_fail_value	proc	near
	lea	dx,_rt_msg_nothing
	jmp	_rt_fail_value_tail
_rt_fail_value	endp

_rt_fail_value_tail	proc	near
	push	dx
	mov	ax,WORD PTR [bp+4]
	mov	di,WORD PTR _rt_message_at
	call	_rt_copy_value
	pop	si
	call	_rt_copy_text
	mov	BYTE PTR [di],0
	mov	ax,cx
	jmp	_rt_fail_built
_rt_fail_value_tail	endp

; The texts of the messages, those of run86.
_rt_msg_stack	db	'stack overflow',0
_rt_msg_nil	db	'dereference of a nil pointer',0
_rt_msg_dangling	db	'dereference of a pointer that NEW did not give or that is disposed',0
_rt_msg_set	db	'set element ',0
_rt_msg_index	db	'index ',0
_rt_msg_value	db	'value ',0
_rt_msg_for_first	db	'FOR first value ',0
_rt_msg_for_last	db	'FOR last value ',0
_rt_msg_outside_range	db	' outside ',0
_rt_msg_dots	db	'..',0
_rt_msg_integer_overflow	db	'integer overflow',0
_rt_msg_case	db	'no CASE label for the value ',0
_rt_msg_succ	db	'SUCC of the last value ',0
_rt_msg_pred	db	'PRED of the first value ',0
_rt_msg_chr	db	'CHR of ',0
_rt_msg_chr_tail	db	' outside 0..255',0
_rt_msg_mod	db	'MOD by the negative number ',0
_rt_msg_width	db	'write width ',0
_rt_msg_precision	db	'write precision ',0
_rt_msg_below_one	db	' below 1',0
_rt_msg_nothing	db	0

_TEXT	ends
	end
