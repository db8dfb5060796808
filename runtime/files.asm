; Pascal files on DOS files: ASSIGN, RESET, REWRITE, CLOSE, GET, PUT, EOF,
; EOLN, READ and READLN.
;
; A file variable f is its component buffer f^ (size bytes, 1 for text)
; followed by the file record: the DOS handle (word), the end-of-file,
; end-of-line, open (0 closed, 2 open for reading, 3 for writing) and
; terminal flags (bytes) and the name (66 bytes, NUL ended; 4 in the
; standard files' records). The end-of-file and end-of-line flags of a file
; open for reading are its state; the rest of the library's view of an open
; file is an entry of the table at _rt_files_at (22 bytes):
;   +0 f, +2 size, +4 flags (below), +5 a byte read ahead, +6 DOS handle,
;   +8 0, or the folder of a temporary file (1 TEMP's, 2 the current one),
;   +9 the temporary file's name in that folder (13 bytes, NUL ended).
; A record whose open flag reads 0 although its entry is in use belongs to a
; new variable at the same place (a local file of a routine that has
; returned): the old DOS file is closed and the entry dropped.
;
; A file whose record holds no name (never given one by ASSIGN) is a
; temporary file: its first RESET or REWRITE has DOS make a file of a new
; name (function 5Ah) in the folder that TEMP names, or in the current one;
; while it stays open, RESET reads back what was written and REWRITE
; empties it again. CLOSE removes it, and so does the end of the program,
; however the library sees it end (_exit, a run-time error, INTR with a
; DOS function that ends the program).
;
; Text input follows ISO 7185: f^ is the current character, a blank at a
; line end; EOLN is true at a line end; a last line without a line end gets
; one; EOF is true after the last line end, and EOLN is then true as well.
; CR LF is one line end. f^ always holds the current character, read ahead
; from files and devices alike; only from the console is the first
; character of a line read when a routine needs it, so that READLN does not
; wait for the next line to be typed (the rest of a line is there once its
; first character is). Reading at the end of a file is run-time error 100.
;
; The helpers take f in bx, its entry in di and its record in si, keep bx,
; si and di and may change ax, cx and dx; bp is the frame of the routine
; that was called, for the errors.
	.8086
_TEXT	segment

_rt_used	EQU	80h	; the entry is in use
_rt_text	EQU	1	; a text file
_rt_reading	EQU	2	; opened by RESET (else by REWRITE)
_rt_lazy	EQU	4	; f^ read on demand
_rt_loaded	EQU	8	; f^ holds the current component
_rt_line_open	EQU	10h	; characters read since the last line end
_rt_host_end	EQU	20h	; DOS has reported the end of the file
_rt_ahead	EQU	40h	; a byte read ahead (after a CR) waits at +5
_rt_file_slots	EQU	34	; INPUT, OUTPUT and 32 files, in _rt_files_bytes
_rt_entry_bytes	EQU	22

; ---- the table of open files ------------------------------------------

; The open file f (bx): di its entry, si its record; carry set when it is
; not open.
_rt_find_file	proc	near
	push	cx
	mov	di,WORD PTR _rt_files_at
	mov	cx,_rt_file_slots
_rt_find_next:
	test	BYTE PTR [di+4],_rt_used
	jz	_rt_find_skip
	cmp	WORD PTR [di],bx
	je	_rt_find_found
_rt_find_skip:
	add	di,_rt_entry_bytes
	loop	_rt_find_next
	pop	cx
	stc
	ret
_rt_find_found:
	pop	cx
	mov	si,bx
	add	si,WORD PTR [di+2]
	cmp	BYTE PTR [si+4],0
	je	_rt_find_stale
	clc
	ret
_rt_find_stale:
	call	_rt_drop_file
	stc
	ret
_rt_find_file	endp

; Closes the DOS file of the entry di, removes it when it is a temporary
; file, and frees the entry. Keeps every register but ax.
_rt_drop_file	proc	near
	push	bx
	mov	bx,WORD PTR [di+6]
	mov	ah,3Eh
	int	21h
	mov	BYTE PTR [di+4],0
	cmp	BYTE PTR [di+8],0
	je	_rt_drop_done
	call	_rt_remove_temporary
_rt_drop_done:
	pop	bx
	ret
_rt_drop_file	endp

; Closes and removes every temporary file still open: at the end of the
; program.
_rt_drop_temporaries	proc	near
	cmp	BYTE PTR _rt_initialised,0
	je	_rt_drop_none
	push	cx
	push	di
	mov	di,WORD PTR _rt_files_at
	mov	cx,_rt_file_slots
_rt_drop_next:
	test	BYTE PTR [di+4],_rt_used
	jz	_rt_drop_skip
	cmp	BYTE PTR [di+8],0
	je	_rt_drop_skip
	call	_rt_drop_file
_rt_drop_skip:
	add	di,_rt_entry_bytes
	loop	_rt_drop_next
	pop	di
	pop	cx
_rt_drop_none:
	ret
_rt_drop_temporaries	endp

; A free entry in di, or run-time error 108.
_rt_free_entry	proc	near
	push	cx
	mov	di,WORD PTR _rt_files_at
	mov	cx,_rt_file_slots
_rt_free_next:
	test	BYTE PTR [di+4],_rt_used
	jz	_rt_free_found
	add	di,_rt_entry_bytes
	loop	_rt_free_next
	jmp	_rt_too_many
_rt_free_found:
	pop	cx
	ret
_rt_free_entry	endp

_rt_too_many	proc	near
	mov	ax,108
	lea	dx,_rt_msg_too_many
	jmp	_rt_fail
_rt_too_many	endp

; The open file f (bx), or run-time error 103.
_rt_open_entry	proc	near
	call	_rt_find_file
	jc	_rt_open_not
	ret
_rt_open_not:
	mov	ax,103
	lea	dx,_rt_msg_not_open
	jmp	_rt_fail
_rt_open_entry	endp

; The file f (bx) open for reading, or run-time error 103 or 104.
_rt_reading_entry	proc	near
	call	_rt_open_entry
	test	BYTE PTR [di+4],_rt_reading
	jz	_rt_reading_not
	ret
_rt_reading_not:
	mov	ax,104
	lea	si,_rt_msg_not_open
	lea	dx,_rt_msg_for_reading
	jmp	_rt_fail_two
_rt_reading_entry	endp

; The file f (bx) open for writing, or run-time error 103 or 105.
_rt_writing_entry	proc	near
	call	_rt_open_entry
	test	BYTE PTR [di+4],_rt_reading
	jnz	_rt_writing_not
	ret
_rt_writing_not:
	mov	ax,105
	lea	si,_rt_msg_not_open
	lea	dx,_rt_msg_for_writing
	jmp	_rt_fail_two
_rt_writing_entry	endp

; Sets the record's terminal flag and the lazy flag of the entry di if its
; DOS handle is the console.
_rt_classify	proc	near
	push	bx
	mov	BYTE PTR [si+5],0
	mov	bx,WORD PTR [di+6]
	mov	ax,4400h
	int	21h
	pop	bx
	jc	_rt_classify_done
	test	dl,80h
	jz	_rt_classify_done
	test	dl,3
	jz	_rt_classify_done
	or	BYTE PTR [di+4],_rt_lazy
	mov	BYTE PTR [si+5],1
_rt_classify_done:
	ret
_rt_classify	endp

; The standard files at _init: INPUT (handle 0) and OUTPUT (handle 1).
_rt_open_standard	proc	near
	push	bx
	push	si
	push	di
	mov	di,WORD PTR _rt_files_at
	add	di,_rt_entry_bytes
	mov	bx,11
	lea	si,[bx+1]
	mov	WORD PTR [di],bx
	mov	WORD PTR [di+2],1
	mov	BYTE PTR [di+4],_rt_used+_rt_text
	mov	WORD PTR [di+6],1
	call	_rt_classify
	sub	bx,bx
	lea	si,[bx+1]
	mov	di,WORD PTR _rt_files_at
	mov	WORD PTR [di],bx
	mov	WORD PTR [di+2],1
	mov	BYTE PTR [di+4],_rt_used+_rt_text+_rt_reading
	mov	WORD PTR [di+6],0
	call	_rt_classify
	test	BYTE PTR [di+4],_rt_lazy
	jnz	_rt_standard_done
	call	_rt_text_fill
_rt_standard_done:
	pop	di
	pop	si
	pop	bx
	ret
_rt_open_standard	endp

; Everything written goes to DOS at once: nothing to flush.
_rt_flush_files	proc	near
	ret
_rt_flush_files	endp

; ---- reading ----------------------------------------------------------

; The next byte of the file di in al; carry set at its end.
_rt_next_byte	proc	near
	test	BYTE PTR [di+4],_rt_ahead
	jz	_rt_next_read
	and	BYTE PTR [di+4],0FFh-_rt_ahead
	mov	al,BYTE PTR [di+5]
	clc
	ret
_rt_next_read:
	test	BYTE PTR [di+4],_rt_host_end
	jnz	_rt_next_end
	push	bx
	push	cx
	mov	bx,WORD PTR [di+6]
	mov	cx,1
	lea	dx,_rt_byte
	mov	ah,3Fh
	int	21h
	pop	cx
	pop	bx
	jc	_rt_read_failed
	or	ax,ax
	jz	_rt_next_host_end
	mov	al,BYTE PTR _rt_byte
	clc
	ret
_rt_next_host_end:
	or	BYTE PTR [di+4],_rt_host_end
_rt_next_end:
	stc
	ret
_rt_next_byte	endp

_rt_read_failed	proc	near
	mov	ax,109
	lea	si,_rt_msg_read
	lea	dx,_rt_msg_io
	jmp	_rt_fail_two
_rt_read_failed	endp

; Reads the current character of a text file into f^, if not yet there.
_rt_text_fill	proc	near
	test	BYTE PTR [di+4],_rt_loaded
	jnz	_rt_fill_done
	or	BYTE PTR [di+4],_rt_loaded
	call	_rt_next_byte
	jc	_rt_fill_end
	cmp	al,13
	jne	_rt_fill_char
	push	ax
	call	_rt_next_byte
	jc	_rt_fill_cr
	cmp	al,10
	je	_rt_fill_crlf
	mov	BYTE PTR [di+5],al
	or	BYTE PTR [di+4],_rt_ahead
_rt_fill_cr:
	pop	ax
	jmp	_rt_fill_char
_rt_fill_crlf:
	pop	ax
	mov	al,10
_rt_fill_char:
	mov	BYTE PTR [si+2],0
	cmp	al,10
	je	_rt_fill_line_end
	mov	BYTE PTR [si+3],0
	or	BYTE PTR [di+4],_rt_line_open
	mov	BYTE PTR [bx],al
_rt_fill_done:
	ret
_rt_fill_end:
	mov	al,1			; the end: EOF unless a line is open
	test	BYTE PTR [di+4],_rt_line_open
	jz	_rt_fill_eof
	mov	al,0
_rt_fill_eof:
	mov	BYTE PTR [si+2],al
_rt_fill_line_end:
	mov	BYTE PTR [si+3],1
	and	BYTE PTR [di+4],0FFh-_rt_line_open
	mov	BYTE PTR [bx],' '
	ret
_rt_text_fill	endp

; Reads the next component of a binary file into f^, if not yet there; a
; missing or incomplete component is the end of the file.
_rt_binary_fill	proc	near
	test	BYTE PTR [di+4],_rt_loaded
	jnz	_rt_binary_done
	or	BYTE PTR [di+4],_rt_loaded
	test	BYTE PTR [di+4],_rt_host_end
	jnz	_rt_binary_end
	push	bx
	mov	cx,WORD PTR [di+2]
	mov	dx,bx
	mov	bx,WORD PTR [di+6]
	mov	ah,3Fh
	int	21h
	pop	bx
	jc	_rt_read_failed
	cmp	ax,WORD PTR [di+2]
	jb	_rt_binary_short
	mov	BYTE PTR [si+2],0
_rt_binary_done:
	ret
_rt_binary_short:
	or	BYTE PTR [di+4],_rt_host_end
_rt_binary_end:
	mov	BYTE PTR [si+2],1
	ret
_rt_binary_fill	endp

; f^ filled, as the kind of the file wants.
_rt_fill	proc	near
	test	BYTE PTR [di+4],_rt_text
	jz	_rt_binary_fill
	jmp	_rt_text_fill
_rt_fill	endp

; GET: moves past the current component and reads the next one, except
; after a line end of the console.
_rt_advance	proc	near
	call	_rt_fill
	cmp	BYTE PTR [si+2],0
	jne	_rt_past_end
	and	BYTE PTR [di+4],0FFh-_rt_loaded
	test	BYTE PTR [di+4],_rt_lazy
	jz	_rt_fill
	cmp	BYTE PTR [si+3],0
	je	_rt_fill
	ret
_rt_advance	endp

_rt_past_end	proc	near
	mov	ax,100
	lea	dx,_rt_msg_past_end
	jmp	_rt_fail
_rt_past_end	endp

; The current character of a text file in ax, -1 at a line end or the end.
_rt_peek	proc	near
	call	_rt_text_fill
	mov	ax,-1
	cmp	BYTE PTR [si+3],0
	jne	_rt_peek_done
	mov	al,BYTE PTR [bx]
	sub	ah,ah
_rt_peek_done:
	ret
_rt_peek	endp

; ---- numbers ----------------------------------------------------------

; Moves the character al into the number's text and returns the next one.
_rt_take	proc	near
	push	di
	mov	di,WORD PTR _rt_number_length
	cmp	di,_rt_number_room
	jae	_rt_take_full
	add	di,WORD PTR _rt_number_at
	mov	BYTE PTR [di],al
	inc	WORD PTR _rt_number_length
_rt_take_full:
	pop	di
	call	_rt_advance
	jmp	_rt_peek
_rt_take	endp

; The start of a number: blanks, tabs and line ends skipped, the sign
; taken; returns the character after the sign in ax.
_rt_number_start	proc	near
	mov	WORD PTR _rt_number_length,0
_rt_start_next:
	call	_rt_text_fill
	cmp	BYTE PTR [si+2],0
	je	_rt_start_look
	mov	ax,100
	lea	si,_rt_msg_past_end
	lea	dx,_rt_msg_no_number
	jmp	_rt_fail_two
_rt_start_look:
	call	_rt_peek
	cmp	ax,-1
	je	_rt_start_skip
	cmp	al,' '
	je	_rt_start_skip
	cmp	al,9
	je	_rt_start_skip
	cmp	al,11
	je	_rt_start_skip
	cmp	al,12
	je	_rt_start_skip
	jmp	_rt_take_sign
_rt_start_skip:
	call	_rt_advance
	jmp	_rt_start_next
_rt_number_start	endp

; Takes the sign ax, if it is one; returns the character after it.
_rt_take_sign	proc	near
	cmp	ax,'+'
	je	_rt_take
	cmp	ax,'-'
	je	_rt_take
	ret
_rt_take_sign	endp

; Carry clear when ax is a digit.
_rt_is_digit	proc	near
	cmp	ax,'0'
	jb	_rt_not_digit
	cmp	ax,'9'
	ja	_rt_not_digit
	clc
	ret
_rt_not_digit:
	stc
	ret
_rt_is_digit	endp

; Run-time error 106 for a number that is not one: "bad WHAT on input:
; 'TEXT' followed by 'C'" (or "by a line end"), dx WHAT, ax the character.
_rt_bad_number	proc	near
	push	ax
	push	dx
	mov	di,WORD PTR _rt_message_at
	lea	si,_rt_msg_bad
	call	_rt_copy_text
	pop	si
	call	_rt_copy_text
	lea	si,_rt_msg_on_input
	call	_rt_copy_text
	call	_rt_number_text
	lea	si,_rt_msg_followed
	call	_rt_copy_text
	pop	ax
	cmp	ax,-1
	jne	_rt_bad_character
	lea	si,_rt_msg_a_line_end
	call	_rt_copy_text
	jmp	_rt_bad_report
_rt_bad_character:
	mov	BYTE PTR [di],39
	mov	BYTE PTR [di+1],al
	mov	BYTE PTR [di+2],39
	add	di,3
_rt_bad_report:
	mov	BYTE PTR [di],0
	mov	ax,106
	jmp	_rt_fail_built
_rt_bad_number	endp

; The number's text at di; di ends after it.
_rt_number_text	proc	near
	push	cx
	mov	si,WORD PTR _rt_number_at
	mov	cx,WORD PTR _rt_number_length
	jcxz	_rt_number_text_done
_rt_number_text_next:
	mov	al,BYTE PTR [si]
	mov	BYTE PTR [di],al
	inc	si
	inc	di
	loop	_rt_number_text_next
_rt_number_text_done:
	pop	cx
	ret
_rt_number_text	endp

; ---- the routines -----------------------------------------------------

; _read_char(f, variable address); keeps f.
_read_char	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+6]
	call	_rt_reading_entry
	call	_rt_text_fill
	cmp	BYTE PTR [si+2],0
	jne	_rt_past_end
	mov	al,BYTE PTR [bx]
	push	bx
	mov	bx,WORD PTR [bp+4]
	mov	BYTE PTR [bx],al
	pop	bx
	call	_rt_advance
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	2
_read_char	endp

; _read_integer(f, variable address): an optional sign and digits, in
; -32768..32767; keeps f.
_read_integer	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	sub	sp,4			; [bp-10] the value, [bp-12] 1 when past 32768
	mov	WORD PTR [bp-10],0
	mov	WORD PTR [bp-12],0
	mov	bx,WORD PTR [bp+6]
	call	_rt_reading_entry
	call	_rt_number_start
	call	_rt_is_digit
	jnc	_rt_ri_digit
	lea	dx,_rt_msg_integer
	jmp	_rt_bad_number
_rt_ri_digit:
	push	ax
	sub	al,'0'
	mov	cx,ax
	mov	ax,WORD PTR [bp-10]
	mov	dx,10
	mul	dx
	jc	_rt_ri_over
	add	ax,cx
	jc	_rt_ri_over
	cmp	ax,32768
	ja	_rt_ri_over
	mov	WORD PTR [bp-10],ax
	jmp	_rt_ri_next
_rt_ri_over:
	mov	WORD PTR [bp-12],1
_rt_ri_next:
	pop	ax
	call	_rt_take
	call	_rt_is_digit
	jnc	_rt_ri_digit
	mov	ax,WORD PTR [bp-10]
	cmp	WORD PTR [bp-12],0
	jne	_rt_ri_range
	mov	di,WORD PTR _rt_number_at
	cmp	BYTE PTR [di],'-'
	je	_rt_ri_negative
	cmp	ax,32767
	ja	_rt_ri_range
	jmp	_rt_ri_store
_rt_ri_negative:
	neg	ax
_rt_ri_store:
	mov	di,WORD PTR [bp+4]
	mov	WORD PTR [di],ax
	add	sp,4
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	2
_rt_ri_range:
	mov	di,WORD PTR _rt_message_at
	lea	si,_rt_msg_integer
	call	_rt_copy_text
	lea	si,_rt_msg_range
	call	_rt_copy_text
	call	_rt_number_text
	mov	BYTE PTR [di],0
	mov	ax,106
	jmp	_rt_fail_built
_read_integer	endp

; _readln(f): skips to just after the next line end.
_readln	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+4]
	call	_rt_reading_entry
_rt_readln_next:
	call	_rt_peek
	cmp	ax,-1
	je	_rt_readln_end
	call	_rt_advance
	jmp	_rt_readln_next
_rt_readln_end:
	call	_rt_advance
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	2
_readln	endp

; _get(f, size, text); keeps f.
_get	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+8]
	call	_rt_reading_entry
	call	_rt_advance
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	4
_get	endp

; _put(f, size): writes f^; keeps f.
_put	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+6]
	call	_rt_writing_entry
	mov	dx,bx
	mov	cx,WORD PTR [di+2]
	mov	bx,WORD PTR [di+6]
	call	_rt_write
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	2
_put	endp

; _eof(f, size): TRUE for a file open for writing.
_eof	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+6]
	call	_rt_open_entry
	mov	ax,1
	test	BYTE PTR [di+4],_rt_reading
	jz	_rt_eof_done
	call	_rt_fill
	mov	al,BYTE PTR [si+2]
	sub	ah,ah
_rt_eof_done:
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	4
_eof	endp

; _eoln(f).
_eoln	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+4]
	call	_rt_reading_entry
	call	_rt_text_fill
	mov	al,BYTE PTR [si+3]
	sub	ah,ah
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	2
_eoln	endp

; ---- naming and opening -----------------------------------------------

; Run-time error 107 when f (bx) is INPUT or OUTPUT; si the routine's name.
_rt_refuse_standard	proc	near
	lea	dx,_rt_msg_input
	or	bx,bx
	je	_rt_refuse
	lea	dx,_rt_msg_output
	cmp	bx,11
	je	_rt_refuse
	ret
_rt_refuse:
	push	dx
	mov	di,WORD PTR _rt_message_at
	call	_rt_copy_text
	lea	si,_rt_msg_standard
	call	_rt_copy_text
	pop	si
	call	_rt_copy_text
	mov	BYTE PTR [di],0
	mov	ax,107
	jmp	_rt_fail_built
_rt_refuse_standard	endp

; Closes the file f (bx) if it is open.
_rt_close_if_open	proc	near
	push	si
	push	di
	call	_rt_find_file
	jc	_rt_close_done
	call	_rt_drop_file
_rt_close_done:
	pop	di
	pop	si
	ret
_rt_close_if_open	endp

; ASSIGN of the file f (bx, its record at si) to the name of cx bytes at
; dx: the name, without trailing blanks and cut at a NUL (at most 65
; bytes), goes into the record; an open file is closed first. A name that
; leaves nothing is run-time error 102, since an empty name is the mark of
; a temporary file.
_rt_assign	proc	near
	push	si
	push	cx
	push	dx
	lea	si,_rt_name_assign
	call	_rt_refuse_standard
	pop	di
	pop	cx
	sub	dx,dx			; dx: the length up to a NUL
_rt_assign_nul:
	cmp	dx,cx
	jae	_rt_assign_trim
	cmp	BYTE PTR [di],0
	je	_rt_assign_trim
	inc	di
	inc	dx
	jmp	_rt_assign_nul
_rt_assign_trim:
	or	dx,dx
	jz	_rt_assign_empty
	dec	di
	cmp	BYTE PTR [di],' '
	jne	_rt_assign_kept
	dec	dx
	jmp	_rt_assign_trim
_rt_assign_empty:
	mov	ax,102
	lea	dx,_rt_msg_empty_name
	jmp	_rt_fail
_rt_assign_kept:
	inc	di
	sub	di,dx			; back at the name's start
	call	_rt_close_if_open
	cmp	dx,65
	jbe	_rt_assign_fits
	mov	dx,65
_rt_assign_fits:
	pop	si
	push	si
	push	es
	push	ds
	pop	es
	mov	cx,dx
	xchg	si,di			; si the name, di the record
	add	di,6
	cld
	rep	movsb
	mov	cx,66
	sub	cx,dx
	sub	al,al
	rep	stosb
	pop	es
	pop	si
	ret
_rt_assign	endp

; _assign_string_name(f, size, name address, name length).
_assign_string_name	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+10]
	mov	si,bx
	add	si,WORD PTR [bp+8]
	mov	dx,WORD PTR [bp+6]
	mov	cx,WORD PTR [bp+4]
	cmp	cx,66
	jbe	_rt_assign_string
	mov	cx,66
_rt_assign_string:
	call	_rt_assign
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	8
_assign_string_name	endp

; _assign_char_name(f, size, character).
_assign_char_name	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+8]
	mov	si,bx
	add	si,WORD PTR [bp+6]
	lea	dx,[bp+4]
	mov	cx,1
	call	_rt_assign
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	6
_assign_char_name	endp

; RESET and REWRITE: (re)opens the file f (bx, the size in cx) for reading
; (al 2) or writing (al 3), si the routine's name: the DOS file of the name
; in its record, or, when the record has no name, its temporary file, made
; when it has none open; returns the entry in di and the record in si.
_rt_open_dos	proc	near
	push	ax
	push	cx
	call	_rt_refuse_standard
	pop	cx
	mov	si,bx
	add	si,cx
	cmp	BYTE PTR [si+6],0
	jne	_rt_open_named
	push	cx
	call	_rt_find_file
	pop	cx
	jc	_rt_open_temporary
	cmp	BYTE PTR [di+8],0
	jne	_rt_open_again
_rt_open_temporary:
	mov	si,bx
	add	si,cx
	call	_rt_close_if_open
	call	_rt_free_entry
	call	_rt_make_temporary
	jmp	_rt_open_set
_rt_open_again:
	pop	ax
	push	ax
	call	_rt_restart
	mov	ax,WORD PTR [di+6]
	jmp	_rt_open_set
_rt_open_named:
	call	_rt_close_if_open
	call	_rt_free_entry
	mov	BYTE PTR [di+8],0
	pop	ax
	push	ax
	push	cx
	lea	dx,[si+6]
	mov	WORD PTR _rt_open_name,dx
	cmp	al,2
	jne	_rt_open_create
	mov	ax,3D00h
	int	21h
	jmp	_rt_open_done
_rt_open_create:
	sub	cx,cx
	mov	ah,3Ch
	int	21h
_rt_open_done:
	pop	cx
	jc	_rt_open_failed
_rt_open_set:				; ax the DOS handle, the mode on the stack
	mov	WORD PTR [di],bx
	or	cx,cx
	jnz	_rt_open_sized
	inc	cx
_rt_open_sized:
	mov	WORD PTR [di+2],cx
	mov	WORD PTR [di+6],ax
	mov	WORD PTR [si],ax
	pop	ax
	mov	BYTE PTR [si+4],al
	mov	BYTE PTR [di+4],_rt_used
	cmp	al,2
	jne	_rt_open_kind
	or	BYTE PTR [di+4],_rt_reading
_rt_open_kind:
	mov	BYTE PTR [si+2],0
	mov	BYTE PTR [si+3],0
	call	_rt_classify
	ret
_rt_open_failed:
	pop	cx			; the mode: 2 reading, 3 writing
	jmp	_rt_open_message
_rt_open_dos	endp

; The temporary file of the entry di back at its start for the mode al (2
; reading, 3 writing), emptied for writing (writing nothing at the start
; cuts the file there).
_rt_restart	proc	near
	push	bx
	push	cx
	push	ax
	mov	bx,WORD PTR [di+6]
	mov	ax,4200h
	sub	cx,cx
	sub	dx,dx
	int	21h
	pop	dx
	jc	_rt_restart_failed
	cmp	dl,3
	jne	_rt_restart_done
	mov	ah,40h
	sub	cx,cx
	int	21h
	jc	_rt_restart_failed
_rt_restart_done:
	pop	cx
	pop	bx
	ret
_rt_restart_failed:
	mov	ax,109
	lea	si,_rt_msg_write_temporary
	lea	dx,_rt_msg_io
	jmp	_rt_fail_two
_rt_restart	endp

; A temporary file for the entry di, made by DOS in TEMP's folder, or in the
; current one when there is no TEMP or DOS cannot make the file there: its
; handle in ax, its folder and name in the entry. DOS's error 4 is
; run-time error 108, any other 101.
_rt_make_temporary	proc	near
	push	cx
	push	si
	mov	al,1
	call	_rt_temporary_in
	jnc	_rt_made
	mov	al,2
	call	_rt_temporary_in
	jc	_rt_make_failed
_rt_made:
	pop	si
	pop	cx
	ret
_rt_make_failed:
	cmp	ax,4
	je	_rt_too_many
	push	ax
	mov	di,WORD PTR _rt_message_at
	lea	si,_rt_msg_make_temporary
	call	_rt_copy_text
	pop	ax
	jmp	_rt_fail_reason
_rt_make_temporary	endp

; A temporary file for the entry di in the folder al (function 5Ah): its
; handle in ax, or carry set and DOS's error in ax. Keeps di.
_rt_temporary_in	proc	near
	push	bx
	push	dx
	push	di
	mov	bx,di
	mov	BYTE PTR [bx+8],al
	call	_rt_temporary_folder
	mov	ax,2			; no such folder
	jc	_rt_temporary_done
	push	di
	mov	dx,WORD PTR _rt_message_at
	sub	cx,cx
	mov	ah,5Ah
	int	21h
	pop	si			; where DOS wrote the name
	jc	_rt_temporary_done
	lea	di,[bx+9]
	mov	cx,12
_rt_temporary_name:
	mov	dl,BYTE PTR [si]
	or	dl,dl
	jz	_rt_temporary_named
	mov	BYTE PTR [di],dl
	inc	si
	inc	di
	loop	_rt_temporary_name
_rt_temporary_named:
	mov	BYTE PTR [di],0
	clc
_rt_temporary_done:
	pop	di
	pop	dx
	pop	bx
	ret
_rt_temporary_in	endp

; Removes the temporary file of the entry di, closed before (function
; 41h). Keeps every register but ax.
_rt_remove_temporary	proc	near
	push	bx
	push	cx
	push	dx
	push	si
	push	di
	mov	bx,di
	mov	al,BYTE PTR [bx+8]
	call	_rt_temporary_folder
	jc	_rt_remove_done
	lea	si,[bx+9]
	call	_rt_copy_data_text
	mov	BYTE PTR [di],0
	mov	dx,WORD PTR _rt_message_at
	mov	ah,41h
	int	21h
_rt_remove_done:
	mov	BYTE PTR [bx+8],0
	pop	di
	pop	si
	pop	dx
	pop	cx
	pop	bx
	ret
_rt_remove_temporary	endp

; The folder al of temporary files (1: the value of TEMP, 2: the current
; one, ".\") at the message buffer, ending in a backslash and followed by
; 13 bytes of room: di just after it; carry set when folder 1 is not there
; (no TEMP, an empty one or one longer than 120 bytes). Keeps bx.
_rt_temporary_folder	proc	near
	push	si
	push	es
	mov	di,WORD PTR _rt_message_at
	cmp	al,1
	jne	_rt_folder_here
	call	_rt_find_temp
	jc	_rt_folder_none
	mov	cx,120
_rt_folder_copy:
	mov	al,BYTE PTR es:[si]
	or	al,al
	jz	_rt_folder_end
	mov	BYTE PTR [di],al
	inc	si
	inc	di
	loop	_rt_folder_copy
	jmp	_rt_folder_none
_rt_folder_end:
	cmp	di,WORD PTR _rt_message_at
	je	_rt_folder_none
	cmp	BYTE PTR [di-1],92
	je	_rt_folder_done
	cmp	BYTE PTR [di-1],'/'
	je	_rt_folder_done
	mov	BYTE PTR [di],92
	inc	di
	jmp	_rt_folder_done
_rt_folder_here:
	mov	BYTE PTR [di],'.'
	mov	BYTE PTR [di+1],92
	add	di,2
_rt_folder_done:
	mov	BYTE PTR [di],0
	pop	es
	pop	si
	clc
	ret
_rt_folder_none:
	pop	es
	pop	si
	stc
	ret
_rt_temporary_folder	endp

; The value of TEMP in the program's environment at es:si; carry set when
; there is none.
_rt_find_temp	proc	near
	push	bx
	mov	es,WORD PTR _rt_psp
	mov	bx,2Ch			; the environment's segment in the PSP
	mov	ax,WORD PTR es:[bx]
	or	ax,ax
	jz	_rt_env_none
	mov	es,ax
	sub	si,si
_rt_env_next:
	cmp	BYTE PTR es:[si],0
	je	_rt_env_none
	lea	bx,_rt_text_temp
_rt_env_compare:
	mov	al,BYTE PTR cs:[bx]
	or	al,al
	jz	_rt_env_found
	cmp	al,BYTE PTR es:[si]
	jne	_rt_env_skip
	inc	bx
	inc	si
	jmp	_rt_env_compare
_rt_env_skip:
	cmp	BYTE PTR es:[si],0
	je	_rt_env_after
	inc	si
	jmp	_rt_env_skip
_rt_env_after:
	inc	si
	jmp	_rt_env_next
_rt_env_found:
	pop	bx
	clc
	ret
_rt_env_none:
	pop	bx
	stc
	ret
_rt_find_temp	endp

; Run-time error 101 with the message at the message buffer, up to di, ended
; by the text of DOS's error ax: "No such file or directory" for errors 2
; and 3, else "Input/output error".
_rt_fail_reason	proc	near
	lea	si,_rt_msg_no_file
	cmp	ax,3
	jbe	_rt_reason_known
	lea	si,_rt_msg_io
_rt_reason_known:
	call	_rt_copy_text
	mov	BYTE PTR [di],0
	mov	ax,101
	jmp	_rt_fail_built
_rt_fail_reason	endp

; The message of a DOS file that cannot be opened: "cannot open 'NAME' for
; reading: REASON", the name at _rt_open_name, cl the mode, ax DOS's error;
; error 4 (no handle left) is run-time error 108.
_rt_open_message	proc	near
	cmp	ax,4
	je	_rt_too_many
	push	ax
	push	cx
	mov	di,WORD PTR _rt_message_at
	lea	si,_rt_msg_cannot_open
	call	_rt_copy_text
	mov	si,WORD PTR _rt_open_name
	call	_rt_copy_data_text
	pop	cx
	mov	BYTE PTR [di],39
	inc	di
	lea	si,_rt_msg_for_reading
	cmp	cl,2
	je	_rt_open_mode
	lea	si,_rt_msg_for_writing
_rt_open_mode:
	call	_rt_copy_text
	lea	si,_rt_msg_colon
	call	_rt_copy_text
	pop	ax
	jmp	_rt_fail_reason
_rt_open_message	endp

; _reset(f, size, text).
_reset	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+8]
	mov	cx,WORD PTR [bp+6]
	lea	si,_rt_name_reset
	mov	al,2
	call	_rt_open_dos
	cmp	WORD PTR [bp+4],0
	je	_rt_reset_binary
	or	BYTE PTR [di+4],_rt_text
	jmp	_rt_reset_fill
_rt_reset_binary:
	and	BYTE PTR [di+4],0FFh-_rt_lazy
_rt_reset_fill:
	test	BYTE PTR [di+4],_rt_lazy
	jnz	_rt_reset_done
	call	_rt_fill
_rt_reset_done:
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	6
_reset	endp

; _rewrite(f, size): a file open for writing is at its end (EOF true).
_rewrite	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+6]
	mov	cx,WORD PTR [bp+4]
	lea	si,_rt_name_rewrite
	mov	al,3
	call	_rt_open_dos
	mov	BYTE PTR [si+2],1
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	4
_rewrite	endp

; _close(f, size).
_close	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	mov	bx,WORD PTR [bp+6]
	lea	si,_rt_name_close
	call	_rt_refuse_standard
	call	_rt_open_entry
	call	_rt_drop_file
	mov	BYTE PTR [si+2],0
	mov	BYTE PTR [si+3],0
	mov	BYTE PTR [si+4],0
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	4
_close	endp

; The texts of the messages.
_rt_msg_too_many	db	'too many open files',0
_rt_msg_read	db	'cannot read the file: ',0
_rt_msg_past_end	db	'read past end of file',0
_rt_msg_no_number	db	' (looking for a number)',0
_rt_msg_bad	db	'bad ',0
_rt_msg_integer	db	'integer',0
_rt_msg_on_input	db	' on input: ',39,0
_rt_msg_followed	db	39,' followed by ',0
_rt_msg_a_line_end	db	'a line end',0
_rt_msg_range	db	' on input out of range: ',0
_rt_msg_standard	db	' of the standard file ',0
_rt_msg_input	db	'INPUT',0
_rt_msg_output	db	'OUTPUT',0
_rt_name_assign	db	'ASSIGN',0
_rt_name_reset	db	'RESET',0
_rt_name_rewrite	db	'REWRITE',0
_rt_name_close	db	'CLOSE',0
_rt_msg_empty_name	db	'empty file name in ASSIGN',0
_rt_msg_make_temporary	db	'cannot make a temporary file: ',0
_rt_msg_write_temporary	db	'cannot write the temporary file: ',0
_rt_text_temp	db	'TEMP=',0
_rt_msg_cannot_open	db	'cannot open ',39,0
_rt_msg_no_file	db	'No such file or directory',0
_rt_msg_io	db	'Input/output error',0

_TEXT	ends

_DATA	segment
_rt_byte	db	0
_rt_number_length	dw	0
_rt_open_name	dw	0
_DATA	ends
	end
