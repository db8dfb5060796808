; WRITE, WRITELN and PAGE on text files: f is the file variable, whose
; component buffer is one byte, so that its record starts at f+1: the DOS
; handle (word), then the end-of-file, end-of-line, open and terminal flags.
; Numbers, booleans, characters and strings are right-aligned in their
; width; a width below 1 adds nothing. Only a string is cut, to its first
; `width` characters when the width is from 1 to below its length (ISO
; 7185); nothing else is ever cut.
	.8086
_TEXT	segment

; The DOS handle of the text file at bx, which must be open for writing.
_rt_output_handle	proc	near
	cmp	BYTE PTR [bx+5],3
	je	_rt_output_open
	cmp	BYTE PTR [bx+5],2
	je	_rt_output_reading
	mov	ax,103
	lea	dx,_rt_msg_not_open
	jmp	_rt_fail
_rt_output_reading:
	mov	ax,105
	lea	si,_rt_msg_not_open
	lea	dx,_rt_msg_for_writing
	jmp	_rt_fail_two
_rt_output_open:
	mov	bx,WORD PTR [bx+1]
	ret
_rt_output_handle	endp

; _write_integer(f, value, width); keeps f.
_write_integer	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	sub	sp,8
	mov	bx,WORD PTR [bp+8]
	call	_rt_output_handle
	mov	ax,WORD PTR [bp+6]
	or	ax,ax
	jns	_rt_wi_digits
	neg	ax
_rt_wi_digits:
	mov	si,sp
	call	_rt_decimal
	cmp	WORD PTR [bp+6],0
	jge	_rt_wi_put
	dec	si
	mov	BYTE PTR [si],'-'
	inc	cx
_rt_wi_put:
	mov	ax,WORD PTR [bp+4]
	call	_rt_padded
	add	sp,8
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	4
_write_integer	endp

; _write_boolean(f, value, width): TRUE or FALSE; keeps f.
_write_boolean	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	mov	bx,WORD PTR [bp+8]
	call	_rt_output_handle
	lea	si,_rt_text_false
	mov	cx,5
	cmp	WORD PTR [bp+6],0
	je	_rt_wb_put
	lea	si,_rt_text_true
	mov	cx,4
_rt_wb_put:
	mov	ax,WORD PTR [bp+4]
	call	_rt_padded
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	4
_write_boolean	endp

; _write_char(f, character, width); keeps f.
_write_char	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	mov	bx,WORD PTR [bp+8]
	call	_rt_output_handle
	lea	si,[bp+6]
	mov	cx,1
	mov	ax,WORD PTR [bp+4]
	call	_rt_padded
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	4
_write_char	endp

; _write_string(f, address, width, length); keeps f.
_write_string	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	mov	bx,WORD PTR [bp+10]
	call	_rt_output_handle
	mov	si,WORD PTR [bp+8]
	mov	cx,WORD PTR [bp+4]
	mov	ax,WORD PTR [bp+6]
	cmp	ax,1
	jl	_rt_ws_whole
	cmp	ax,cx
	jae	_rt_ws_whole
	mov	cx,ax			; cut to the width
_rt_ws_whole:
	call	_rt_padded
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	6
_write_string	endp

; _writeln(f): a line end, the byte 0Ah.
_writeln	proc	near
	push	bp
	mov	bp,sp
	push	si
	lea	si,_rt_text_line_end
	call	_rt_put_byte
	pop	si
	pop	bp
	ret	2
_writeln	endp

; _page(f): a form feed.
_page	proc	near
	push	bp
	mov	bp,sp
	push	si
	lea	si,_rt_text_form_feed
	call	_rt_put_byte
	pop	si
	pop	bp
	ret	2
_page	endp

; Writes the byte at si to the text file [bp+4].
_rt_put_byte	proc	near
	push	bx
	push	cx
	mov	bx,WORD PTR [bp+4]
	call	_rt_output_handle
	mov	cx,1
	mov	dx,si
	call	_rt_write
	pop	cx
	pop	bx
	ret
_rt_put_byte	endp

; The texts of the messages.
_rt_msg_not_open	db	'file not open',0
_rt_msg_for_writing	db	' for writing',0
_rt_msg_for_reading	db	' for reading',0

_TEXT	ends

_DATA	segment
_rt_text_true	db	'TRUE'
_rt_text_false	db	'FALSE'
_rt_text_line_end	db	10
_rt_text_form_feed	db	12
_DATA	ends
	end
