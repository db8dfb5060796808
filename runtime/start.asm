; The start and the end of a program, run-time errors, and the output
; helpers that the other parts of the library share.
;
; Every routine keeps the calling contract of the compiled code: its
; arguments are removed by its ret (those of the routines that keep f leave
; the file address), its result is in ax or dx:ax, and it preserves every
; register but ax, dx and the flags. A routine that can fail sets up bp as
; its frame pointer on entry and leaves it so in the helpers it calls, so
; that [bp+2] is the return address into the program when an error is
; reported: the source line of the call is found from it.
	.8086
_TEXT	segment

; The library's buffers, which do not fit among its data: they lie at the
; start of the stack segment, zeroed by _init, and the heap follows them.
_rt_files_bytes	EQU	748	; the table of open files (files.asm), 34 entries
_rt_number_room	EQU	64	; the characters of a number read, for messages
_rt_message_room	EQU	200	; a run-time error's message
_rt_line_room	EQU	260	; the line that reports it
_rt_real_room	EQU	144	; the number and text of WRITE of a real (format.asm)
_rt_buffer_bytes	EQU	1416	; the five together

; _init(address of _main_data_end): the divide-error interrupt is taken
; over (a division by zero is run-time error 200, as a library error), DOS
; is asked for handles enough for every file the library may open, the
; library's buffers and then the heap start at the stack segment (after the
; library's own data) and the standard files are set up.
_init	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	es
	call	_rt_more_handles
	mov	ax,3500h		; get the vector of interrupt 0
	int	21h
	mov	WORD PTR _rt_old_int0,bx
	mov	WORD PTR _rt_old_int0+2,es
	push	ds
	mov	ax,cs
	mov	ds,ax
	lea	dx,_rt_divide_error
	mov	ax,2500h		; set it
	int	21h
	pop	ds
	push	di
	mov	ax,STACK		; the buffers start at the stack segment
	sub	ax,DGROUP
	mov	cl,4
	shl	ax,cl
	mov	di,ax
	mov	WORD PTR _rt_files_at,ax
	add	ax,_rt_files_bytes
	mov	WORD PTR _rt_number_at,ax
	add	ax,_rt_number_room
	mov	WORD PTR _rt_message_at,ax
	add	ax,_rt_message_room
	mov	WORD PTR _rt_line_at,ax
	add	ax,_rt_line_room
	mov	WORD PTR _rt_real_at,ax
	add	ax,_rt_real_room
	mov	WORD PTR _rt_heap_start,ax
	push	ds
	pop	es
	mov	cx,_rt_buffer_bytes
	sub	al,al
	cld
	rep	stosb
	pop	di
	mov	ax,WORD PTR _rt_heap_start
	mov	WORD PTR _rt_heap_top,ax
	mov	BYTE PTR _rt_initialised,1
	call	_rt_open_standard
	pop	es
	pop	cx
	pop	bx
	pop	bp
	ret	2
_init	endp

; The handles: INPUT, OUTPUT and 32 files besides the five that DOS opens
; for a program, and a few over (function 67h). DOS takes the bigger table
; from free memory, so the program's block is first cut down to the end of
; the data group, all that the program uses (function 4Ah; an .EXE is given
; all memory). When DOS cannot, the program has its 20 handles, and opening
; a file past them is run-time error 108.
_rt_handle_count	EQU	40

_rt_more_handles	proc	near
	mov	ah,62h			; the PSP
	int	21h
	mov	WORD PTR _rt_psp,bx
	mov	es,bx
	mov	ax,DGROUP
	add	ax,1000h
	sub	ax,bx
	mov	bx,ax
	mov	ah,4Ah
	int	21h
	mov	bx,_rt_handle_count
	mov	ah,67h
	int	21h
	ret
_rt_more_handles	endp

; _exit(status): ends the program with the status.
_exit	proc	near
	push	bp
	mov	bp,sp
	call	_rt_flush_files
	mov	ax,WORD PTR [bp+4]
	jmp	_rt_quit
_exit	endp

; Ends the program with status al: its temporary files removed and the
; old divide-error vector back first.
_rt_quit	proc	near
	push	ax
	cmp	BYTE PTR _rt_initialised,0
	je	_rt_quit_now
	call	_rt_drop_temporaries
	push	ds
	mov	dx,WORD PTR _rt_old_int0
	mov	ax,WORD PTR _rt_old_int0+2
	mov	ds,ax
	mov	ax,2500h
	int	21h
	pop	ds
_rt_quit_now:
	pop	ax
	mov	ah,4Ch
	int	21h
_rt_quit	endp

; The divide-error interrupt: run-time error 200 at the division, "division
; by zero" when its divisor is 0, else "division overflow". The divisor is
; the register named by the div or idiv at the return address (where an
; 80286 and later point) or just before it (an 8086); a division by a
; memory operand counts as one by zero. The registers of the division are
; pushed so that register number k (ax, cx, dx, bx, sp, bp, si, di) lies at
; [bp+2k].
_rt_divide_error	proc	near
	push	di
	push	si
	push	bp
	push	sp
	push	bx
	push	dx
	push	cx
	push	ax
	mov	bp,sp
	mov	ax,DGROUP
	mov	ds,ax
	mov	es,WORD PTR [bp+18]	; the code segment of the division
	mov	bx,WORD PTR [bp+16]	; its address
	lea	si,_rt_msg_divide
	call	_rt_divisor
	jnc	_rt_divide_known
	sub	bx,2
	call	_rt_divisor
	jc	_rt_divide_text
_rt_divide_known:
	or	ax,ax
	jz	_rt_divide_text
	lea	si,_rt_msg_divide_overflow
_rt_divide_text:
	mov	ax,ds
	mov	es,ax
	mov	di,WORD PTR _rt_message_at
	call	_rt_copy_text
	mov	BYTE PTR [di],0
	mov	bx,WORD PTR [bp+16]
	inc	bx			; within the division
	mov	ax,200
	mov	dx,WORD PTR _rt_message_at
	jmp	_rt_report
_rt_divide_error	endp

; The divisor of the div or idiv by a register at es:bx in ax (a byte
; register zero-extended); carry set when there is none. bp: the registers
; of _rt_divide_error.
_rt_divisor	proc	near
	mov	al,BYTE PTR es:[bx]
	and	al,0FEh
	cmp	al,0F6h
	jne	_rt_divisor_none
	mov	al,BYTE PTR es:[bx+1]
	cmp	al,0F0h			; mod 3 (a register), reg 6 (div) or 7 (idiv)
	jb	_rt_divisor_none
	push	si
	and	ax,7
	mov	si,ax
	test	BYTE PTR es:[bx],1
	jz	_rt_divisor_byte
	shl	si,1
	mov	ax,WORD PTR [bp+si]
	pop	si
	clc
	ret
_rt_divisor_byte:
	and	si,3			; al, cl, dl, bl, then ah, ch, dh, bh
	shl	si,1
	test	al,4
	mov	ax,WORD PTR [bp+si]
	jz	_rt_divisor_low
	mov	al,ah
_rt_divisor_low:
	sub	ah,ah
	pop	si
	clc
	ret
_rt_divisor_none:
	stc
	ret
_rt_divisor	endp

; A run-time error of a library routine: ax the error number, dx the
; message (NUL-ended, in the code); bp is the routine's frame.
_rt_fail	proc	near
	push	ax
	mov	si,dx
	mov	di,WORD PTR _rt_message_at
	call	_rt_copy_text
	mov	BYTE PTR [di],0
	pop	ax
	jmp	_rt_fail_built
_rt_fail	endp

; A run-time error of a library routine whose message is in the message
; buffer: ax the error number.
_rt_fail_built	proc	near
	mov	bx,WORD PTR [bp+2]
	mov	dx,WORD PTR _rt_message_at
	jmp	_rt_report
_rt_fail_built	endp

; A run-time error whose message is the text at si followed by the text at
; dx: ax the error number.
_rt_fail_two	proc	near
	push	ax
	push	dx
	mov	di,WORD PTR _rt_message_at
	call	_rt_copy_text
	pop	si
	call	_rt_copy_text
	mov	BYTE PTR [di],0
	pop	ax
	jmp	_rt_fail_built
_rt_fail_two	endp

; Writes "run-time error N in source line L: MESSAGE" and CR LF to the
; standard error and ends the program with status N: ax the number, dx the
; message (in the data), bx an address in the program's code just after the
; failing instruction. The line is made in its buffer and written at once.
_rt_report	proc	near
	push	dx
	push	ax
	mov	di,WORD PTR _rt_line_at
	lea	si,_rt_msg_error
	call	_rt_copy_text
	pop	ax
	push	ax
	call	_rt_unsigned_text
	call	_rt_source_line
	or	ax,ax
	jz	_rt_report_text
	push	ax
	lea	si,_rt_msg_in_line
	call	_rt_copy_text
	pop	ax
	call	_rt_unsigned_text
_rt_report_text:
	lea	si,_rt_msg_colon
	call	_rt_copy_text
	pop	ax
	pop	si
	push	ax
	call	_rt_copy_data_text
	mov	BYTE PTR [di],13
	mov	BYTE PTR [di+1],10
	add	di,2
	mov	dx,WORD PTR _rt_line_at
	mov	cx,di
	sub	cx,dx
	mov	bx,2
	mov	ah,40h
	int	21h
	pop	ax
	jmp	_rt_quit
_rt_report	endp

; The source line of the code address bx (0 if unknown), from the table of
; (code offset, source line) words that asm86 puts after the code, in
; ascending order and ended by offset 0FFFFh: the line of the last entry
; below bx.
_rt_source_line	proc	near
	push	si
	lea	si,_rt_code_end
	sub	ax,ax
_rt_source_next:
	mov	dx,WORD PTR cs:[si]
	cmp	dx,0FFFFh
	je	_rt_source_done
	cmp	dx,bx
	jae	_rt_source_done
	mov	ax,WORD PTR cs:[si+2]
	add	si,4
	jmp	_rt_source_next
_rt_source_done:
	pop	si
	ret
_rt_source_line	endp

; The decimal digits of the unsigned number ax, ended at si+7: on return si
; points at the first digit and cx holds their count. Keeps bx.
_rt_decimal	proc	near
	push	bx
	mov	bx,10
	add	si,7
	sub	cx,cx
_rt_decimal_next:
	sub	dx,dx
	div	bx
	add	dl,'0'
	mov	BYTE PTR [si],dl
	inc	cx
	or	ax,ax
	jz	_rt_decimal_done
	dec	si
	jmp	_rt_decimal_next
_rt_decimal_done:
	pop	bx
	ret
_rt_decimal	endp

; Copies the NUL-ended text at cs:si (a text of the library's code) to di,
; without the NUL; di ends after it.
_rt_copy_text	proc	near
	mov	al,BYTE PTR cs:[si]
	or	al,al
	jz	_rt_copy_done
	mov	BYTE PTR [di],al
	inc	si
	inc	di
	jmp	_rt_copy_text
_rt_copy_done:
	ret
_rt_copy_text	endp

; The same for a NUL-ended text at ds:si.
_rt_copy_data_text	proc	near
	mov	al,BYTE PTR [si]
	or	al,al
	jz	_rt_copy_data_done
	mov	BYTE PTR [di],al
	inc	si
	inc	di
	jmp	_rt_copy_data_text
_rt_copy_data_done:
	ret
_rt_copy_data_text	endp

; The signed number ax in decimal at di; di ends after it.
_rt_signed_text	proc	near
	or	ax,ax
	jns	_rt_unsigned_text
	mov	BYTE PTR [di],'-'
	inc	di
	neg	ax
	jmp	_rt_unsigned_text
_rt_signed_text	endp

; The unsigned number ax in decimal at di; di ends after it.
_rt_unsigned_text	proc	near
	push	cx
	push	si
	sub	sp,8
	mov	si,sp
	call	_rt_decimal
_rt_unsigned_copy:
	mov	al,BYTE PTR [si]
	mov	BYTE PTR [di],al
	inc	si
	inc	di
	loop	_rt_unsigned_copy
	add	sp,8
	pop	si
	pop	cx
	ret
_rt_unsigned_text	endp

; Writes cx bytes at ds:dx to DOS handle bx; a failure is run-time error 109.
_rt_write	proc	near
	jcxz	_rt_write_done
	push	cx
	mov	ah,40h
	int	21h
	pop	cx
	jc	_rt_write_failed
	cmp	ax,cx
	jne	_rt_write_failed
_rt_write_done:
	ret
_rt_write_failed:
	mov	ax,109
	lea	dx,_rt_msg_write
	jmp	_rt_fail
_rt_write	endp

; Writes the cx bytes at si to handle bx right-aligned in ax columns: the
; blanks first when ax is above cx. Keeps bx, cx and si.
_rt_padded	proc	near
	push	cx
	push	si
	sub	ax,cx
	jle	_rt_padded_text
_rt_padded_blanks:
	mov	cx,ax
	cmp	cx,16
	jbe	_rt_padded_some
	mov	cx,16
_rt_padded_some:
	sub	ax,cx
	push	ax
	lea	dx,_rt_blanks
	call	_rt_write
	pop	ax
	or	ax,ax
	jnz	_rt_padded_blanks
_rt_padded_text:
	pop	si
	pop	cx
	mov	dx,si
	call	_rt_write
	ret
_rt_padded	endp

; The texts of the messages.
_rt_msg_error	db	'run-time error ',0
_rt_msg_in_line	db	' in source line ',0
_rt_msg_colon	db	': ',0
_rt_msg_line_end	db	13,10,0
_rt_msg_divide	db	'division by zero',0
_rt_msg_divide_overflow	db	'division overflow: the quotient does not fit',0
_rt_msg_write	db	'cannot write the output files',0

_TEXT	ends

_DATA	segment
_rt_old_int0	dw	0,0
_rt_psp	dw	0		; the segment of the program's PSP
_rt_initialised	db	0
_rt_blanks	db	'                '
_rt_files_at	dw	0	; where the buffers lie
_rt_number_at	dw	0
_rt_message_at	dw	0
_rt_line_at	dw	0
_rt_real_at	dw	0
_DATA	ends
	end
