; RAND and SRAND, SOUND, NOSOUND and DELAY, READMEM and WRITEMEM, INTR.
	.8086
_TEXT	segment

; _rand: state := state * 1103515245 + 12345 (mod 2^32); the result is
; bits 16 to 30 of the new state, 0 to 32767.
_rand	proc	near
	push	bx
	push	cx
	mov	ax,WORD PTR _rt_rand_state	; low word * 4E6Dh (the multiplier's low word)
	mov	bx,4E6Dh
	mul	bx
	mov	cx,ax
	mov	bx,dx
	mov	ax,WORD PTR _rt_rand_state
	mov	dx,41C6h			; low word * 41C6h (its high word)
	mul	dx
	add	bx,ax
	mov	ax,WORD PTR _rt_rand_state+2	; high word * 4E6Dh
	mov	dx,4E6Dh
	mul	dx
	add	bx,ax
	add	cx,12345
	adc	bx,0
	mov	WORD PTR _rt_rand_state,cx
	mov	WORD PTR _rt_rand_state+2,bx
	mov	ax,bx
	and	ax,7FFFh
	pop	cx
	pop	bx
	ret
_rand	endp

; _srand(n): the state becomes n (an unsigned word).
_srand	proc	near
	push	bp
	mov	bp,sp
	mov	ax,WORD PTR [bp+4]
	mov	WORD PTR _rt_rand_state,ax
	mov	WORD PTR _rt_rand_state+2,0
	pop	bp
	ret	2
_srand	endp

; _sound(hz): the speaker plays hz (the timer's channel 2); below 19 Hz,
; which the timer cannot divide down to, it is silent.
_sound	proc	near
	push	bp
	mov	bp,sp
	push	bx
	mov	bx,WORD PTR [bp+4]
	cmp	bx,19
	jb	_rt_sound_off
	mov	dx,12h			; 1193180 / hz
	mov	ax,34DCh
	div	bx
	mov	bx,ax
	mov	al,0B6h
	out	43h,al
	mov	al,bl
	out	42h,al
	mov	al,bh
	out	42h,al
	in	al,61h
	or	al,3
	out	61h,al
	jmp	_rt_sound_done
_rt_sound_off:
	call	_nosound
_rt_sound_done:
	pop	bx
	pop	bp
	ret	2
_sound	endp

; _nosound: the speaker off.
_nosound	proc	near
	in	al,61h
	and	al,0FCh
	out	61h,al
	ret
_nosound	endp

; _delay(ms): waits ms milliseconds (BIOS function 86h, in microseconds).
_delay	proc	near
	push	bp
	mov	bp,sp
	push	cx
	mov	ax,WORD PTR [bp+4]
	mov	cx,1000
	mul	cx
	mov	cx,dx
	mov	dx,ax
	mov	ah,86h
	int	15h
	pop	cx
	pop	bp
	ret	2
_delay	endp

; _readmem(segment, offset): the byte there.
_readmem	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	es
	mov	es,WORD PTR [bp+6]
	mov	bx,WORD PTR [bp+4]
	mov	al,BYTE PTR es:[bx]
	sub	ah,ah
	pop	es
	pop	bx
	pop	bp
	ret	4
_readmem	endp

; _writemem(segment, offset, byte).
_writemem	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	es
	mov	es,WORD PTR [bp+8]
	mov	bx,WORD PTR [bp+6]
	mov	al,BYTE PTR [bp+4]
	mov	BYTE PTR es:[bx],al
	pop	es
	pop	bx
	pop	bp
	ret	6
_writemem	endp

; _intr(number, record): the interrupt with the registers of the record,
; ten words ax, bx, cx, dx, bp, si, di, ds, es, flags, which get the
; registers it returns; every register of the caller is kept. Before an
; interrupt that ends the program (20h, and 21h with function 00h or 4Ch)
; the temporary files are removed, as at every other end.
_intr	proc	near
	push	bp
	mov	bp,sp
	push	bx
	push	cx
	push	si
	push	di
	push	ds
	push	es
	call	_rt_intr_ending
	lea	bx,_rt_intr_call		; the number into the int instruction
	mov	al,BYTE PTR [bp+6]
	mov	BYTE PTR cs:[bx+1],al
	jmp	_rt_intr_load			; past the changed code
_rt_intr_load:
	push	bp
	mov	di,WORD PTR [bp+4]
	mov	WORD PTR _rt_intr_record,di
	push	WORD PTR [di+18]
	popf
	mov	ax,WORD PTR [di]
	mov	bx,WORD PTR [di+2]
	mov	cx,WORD PTR [di+4]
	mov	dx,WORD PTR [di+6]
	mov	bp,WORD PTR [di+8]
	mov	si,WORD PTR [di+10]
	mov	es,WORD PTR [di+16]
	push	WORD PTR [di+14]
	mov	di,WORD PTR [di+12]
	pop	ds
_rt_intr_call:
	int	0
	pushf
	push	ds
	push	di
	push	ax
	mov	ax,DGROUP
	mov	ds,ax
	mov	di,WORD PTR _rt_intr_record
	pop	WORD PTR [di]
	pop	WORD PTR [di+12]
	pop	WORD PTR [di+14]
	pop	WORD PTR [di+18]
	mov	WORD PTR [di+2],bx
	mov	WORD PTR [di+4],cx
	mov	WORD PTR [di+6],dx
	mov	WORD PTR [di+8],bp
	mov	WORD PTR [di+10],si
	mov	WORD PTR [di+16],es
	pop	bp
	pop	es
	pop	ds
	pop	di
	pop	si
	pop	cx
	pop	bx
	pop	bp
	ret	4
_intr	endp

; Removes the temporary files when the interrupt of _intr ([bp+6], the
; record at [bp+4]) ends the program.
_rt_intr_ending	proc	near
	mov	al,BYTE PTR [bp+6]
	cmp	al,20h
	je	_rt_intr_end
	cmp	al,21h
	jne	_rt_intr_going_on
	mov	bx,WORD PTR [bp+4]
	mov	al,BYTE PTR [bx+1]	; ah of the record
	cmp	al,4Ch
	je	_rt_intr_end
	or	al,al
	jnz	_rt_intr_going_on
_rt_intr_end:
	call	_rt_drop_temporaries
_rt_intr_going_on:
	ret
_rt_intr_ending	endp

_TEXT	ends

_DATA	segment
_rt_rand_state	dw	1,0
_rt_intr_record	dw	0
_DATA	ends
	end
