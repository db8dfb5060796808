; DOSRUN.EXE, the DOS half of "pascal dos" and of the DOS tests:
;
;	DOSRUN PROGRAM.EXE [ARGUMENTS]
;
; runs PROGRAM.EXE with the command tail " ARGUMENTS" and with the standard
; input and output that DOSRUN was given (the shell's < and >), while its
; standard error goes into the file ERR.TXT; when the program has ended,
; its exit status is written in decimal into STATUS.TXT. Both files are
; made in PROGRAM's folder: the part of its name up to the last \ or :
; (the current folder when there is none). STATUS.TXT holds 65535 when DOS
; could not start the program. DOSRUN itself ends with status 0, or with 1
; when it cannot make one of its files.
;
; It is written in the compiler's own assembly dialect and made into an
; .EXE by asm86; the run-time library that asm86 links in is never called.
	.8086
_TEXT	segment	word public 'CODE'
_TEXT	ends
_DATA	segment	word public 'DATA'
_DATA	ends
STACK	segment	para stack 'STACK'
STACK	ends
DGROUP	group	_DATA,STACK
	assume	cs:_TEXT,ds:DGROUP,ss:DGROUP,es:DGROUP
_TEXT	segment

; At the start ds and es hold the segment of the program segment prefix.
_vedevorov:
	mov	bx,es
	mov	ax,DGROUP
	mov	ds,ax
	mov	es,ax
	mov	ss,ax
	mov	sp,0
	mov	WORD PTR run_psp,bx
	call	run_give_back_memory
	call	run_read_command_tail
	call	run_take_program_name
	call	run_take_arguments
	lea	si,run_err_text
	lea	di,run_err_name
	call	run_name_in_folder
	lea	si,run_status_text
	lea	di,run_status_name
	call	run_name_in_folder
	call	run_errors_to_file
	call	run_the_program
	call	run_write_status
	mov	ax,4C00h
	int	21h

; DOS gives an .EXE all free memory: keep the code and the 64 KB of the
; data group, so that the program can be loaded after them.
run_give_back_memory	proc	near
	mov	es,WORD PTR run_psp
	mov	bx,DGROUP
	sub	bx,WORD PTR run_psp
	add	bx,1000h
	mov	ah,4Ah
	int	21h
	push	ds
	pop	es
	ret
run_give_back_memory	endp

; The command tail of the prefix (its length at 80h, the text from 81h)
; into run_line, with a CR after its last character in any case.
run_read_command_tail	proc	near
	push	ds
	mov	ds,WORD PTR run_psp
	mov	si,80h
	lea	di,run_line
	mov	cx,128
	cld
	rep	movsb
	pop	ds
	mov	bl,BYTE PTR run_line
	sub	bh,bh
	cmp	bx,127
	jbe	run_tail_measured
	mov	bx,127
run_tail_measured:
	lea	si,run_line+1
	add	si,bx
	mov	BYTE PTR [si],13
	ret
run_read_command_tail	endp

; The first word of the tail, after its blanks, into run_exe_name (NUL
; ended); run_folder_end is where its folder part ends in it, and si is
; left at the character after the word.
run_take_program_name	proc	near
	lea	si,run_line+1
run_skip_blank:
	lodsb
	cmp	al,' '
	je	run_skip_blank
	cmp	al,9
	je	run_skip_blank
	dec	si
	lea	di,run_exe_name
	mov	WORD PTR run_folder_end,di
run_copy_name:
	lodsb
	cmp	al,' '
	jbe	run_name_ended
	stosb
	cmp	al,'\'
	je	run_folder_seen
	cmp	al,':'
	jne	run_copy_name
run_folder_seen:
	mov	WORD PTR run_folder_end,di
	jmp	run_copy_name
run_name_ended:
	dec	si
	mov	BYTE PTR [di],0
	ret
run_take_program_name	endp

; The rest of the tail from si, up to its CR, is the program's tail:
; its length, the text and a CR, in run_tail.
run_take_arguments	proc	near
	lea	di,run_tail+1
	sub	cx,cx
run_copy_argument:
	lodsb
	cmp	al,13
	je	run_arguments_ended
	stosb
	inc	cx
	jmp	run_copy_argument
run_arguments_ended:
	stosb
	mov	BYTE PTR run_tail,cl
	ret
run_take_arguments	endp

; The name at di: the folder part of the program's name followed by the
; NUL-ended file name at si.
run_name_in_folder	proc	near
	push	si
	lea	si,run_exe_name
	mov	cx,WORD PTR run_folder_end
	sub	cx,si
	rep	movsb
	pop	si
run_copy_file_name:
	lodsb
	stosb
	or	al,al
	jnz	run_copy_file_name
	ret
run_name_in_folder	endp

; Makes the file named at dx; its handle in ax. DOSRUN ends with status 1
; when it cannot.
run_create	proc	near
	sub	cx,cx
	mov	ah,3Ch
	int	21h
	jc	run_cannot_create
	ret
run_cannot_create:
	mov	ax,4C01h
	int	21h
run_create	endp

; Handle 2, the standard error that the program inherits, becomes ERR.TXT.
run_errors_to_file	proc	near
	lea	dx,run_err_name
	call	run_create
	mov	bx,ax
	mov	cx,2
	mov	ah,46h
	int	21h
	mov	ah,3Eh
	int	21h
	ret
run_errors_to_file	endp

; Runs the program; ax its exit status, or 65535 when it did not start.
; The parameter block: the environment (0, DOSRUN's own), the far address
; of the tail and those of the two file control blocks.
run_the_program	proc	near
	lea	ax,run_tail
	mov	WORD PTR run_block+2,ax
	mov	WORD PTR run_block+4,ds
	lea	ax,run_fcb
	mov	WORD PTR run_block+6,ax
	mov	WORD PTR run_block+8,ds
	mov	WORD PTR run_block+10,ax
	mov	WORD PTR run_block+12,ds
	lea	dx,run_exe_name
	lea	bx,run_block
	mov	ax,4B00h
	int	21h
	mov	bx,DGROUP
	mov	ds,bx
	mov	es,bx
	jc	run_not_started
	mov	ah,4Dh
	int	21h
	sub	ah,ah
	ret
run_not_started:
	mov	ax,0FFFFh
	ret
run_the_program	endp

; STATUS.TXT: the status in ax in decimal.
run_write_status	proc	near
	lea	di,run_digits+5
	mov	bx,10
	sub	cx,cx
run_next_digit:
	sub	dx,dx
	div	bx
	add	dl,'0'
	dec	di
	mov	BYTE PTR [di],dl
	inc	cx
	or	ax,ax
	jnz	run_next_digit
	push	di
	push	cx
	lea	dx,run_status_name
	call	run_create
	mov	bx,ax
	pop	cx
	pop	dx
	mov	ah,40h
	int	21h
	mov	ah,3Eh
	int	21h
	ret
run_write_status	endp

_TEXT	ends
_DATA	segment
run_psp	dw	0
run_folder_end	dw	0
run_block	dw	7 dup(0)
run_fcb	db	16 dup(0)
run_digits	db	6 dup(0)
run_err_text	db	'ERR.TXT',0
run_status_text	db	'STATUS.TXT',0
run_line	db	130 dup(0)
run_exe_name	db	130 dup(0)
run_tail	db	130 dup(0)
run_err_name	db	140 dup(0)
run_status_name	db	140 dup(0)
_DATA	ends
STACK	segment	para stack 'STACK'
	db	1024 dup(?)
STACK	ends
	end	_vedevorov
