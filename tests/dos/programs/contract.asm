; The calling contract of every routine of the run-time library: each is
; called with valid arguments and bx, cx, si, di and bp set to known
; values; after it, those registers, ds, es and the stack pointer (less the
; file address that the routines marked "keeps f" leave) must be as before.
; The compiled code relies on bp, ds and ss, and on si across the set
; routines: it keeps its bp in si while it loads a set of an enclosing
; routine's frame with _load_sx (calls 12 and 13 among others).
; A change is reported with the number of the call and ends the program
; with status 1; else the program ends with status 0 after its last line.
; Written as the compiler writes a program (the same segments and entry).
	.8087
_TEXT	segment	word public 'CODE'
_TEXT	ends
_DATA	segment	word public 'DATA'
_DATA	ends
STACK	segment	para stack 'STACK'
STACK	ends
DGROUP	group	_DATA,STACK
	assume	cs:_TEXT,ds:DGROUP,ss:DGROUP,es:DGROUP
	extrn	_init:near
	extrn	_exit:near
	extrn	_abs_real:near
	extrn	_add_element:near
	extrn	_add_range_element:near
	extrn	_arctan:near
	extrn	_assign_char_name:near
	extrn	_assign_string_name:near
	extrn	_clear_sx:near
	extrn	_close:near
	extrn	_copy_sx:near
	extrn	_cos:near
	extrn	_delay:near
	extrn	_dispose:near
	extrn	_eof:near
	extrn	_eoln:near
	extrn	_exp:near
	extrn	_float_add:near
	extrn	_float_compare:near
	extrn	_float_convert:near
	extrn	_float_divide:near
	extrn	_float_multiply:near
	extrn	_float_negate:near
	extrn	_float_subtract:near
	extrn	_get:near
	extrn	_intr:near
	extrn	_ln:near
	extrn	_load_sx:near
	extrn	_new:near
	extrn	_nosound:near
	extrn	_page:near
	extrn	_push_sx:near
	extrn	_put:near
	extrn	_rand:near
	extrn	_read_char:near
	extrn	_read_integer:near
	extrn	_read_real:near
	extrn	_readln:near
	extrn	_readmem:near
	extrn	_reset:near
	extrn	_rewrite:near
	extrn	_round:near
	extrn	_set_difference:near
	extrn	_set_eq:near
	extrn	_set_ge:near
	extrn	_set_in:near
	extrn	_set_intersection:near
	extrn	_set_le:near
	extrn	_set_ne:near
	extrn	_set_union:near
	extrn	_sin:near
	extrn	_sqr_real:near
	extrn	_sqrt:near
	extrn	_srand:near
	extrn	_trunc:near
	extrn	_write_boolean:near
	extrn	_write_char:near
	extrn	_write_integer:near
	extrn	_write_real:near
	extrn	_write_string:near
	extrn	_writeln:near
	extrn	_writemem:near
	extrn	_new_tags:near
	extrn	_dispose_tags:near
	extrn	_pack:near
	extrn	_unpack:near
	extrn	_check_stack:near
	extrn	_check_pointer:near
	extrn	_check_set:near
_TEXT	segment
_vedevorov:
	mov	ax,DGROUP
	mov	ds,ax
	mov	es,ax
	mov	ss,ax
	mov	sp,0
	lea	ax,_main_data_end
	push	ax
	call	_init
; call 1: _write_integer
	mov	WORD PTR callno,1
	mov	WORD PTR savedsp,sp
	lea	ax,$N_2
	push	ax
	mov	ax,42
	push	ax
	mov	ax,5
	push	ax
	call	set_registers
	call	_write_integer
	pop	ax
	call	check
; call 2: _write_boolean
	mov	WORD PTR callno,2
	mov	WORD PTR savedsp,sp
	lea	ax,$N_2
	push	ax
	mov	ax,1
	push	ax
	mov	ax,6
	push	ax
	call	set_registers
	call	_write_boolean
	pop	ax
	call	check
; call 3: _write_char
	mov	WORD PTR callno,3
	mov	WORD PTR savedsp,sp
	lea	ax,$N_2
	push	ax
	mov	ax,'x'
	push	ax
	mov	ax,2
	push	ax
	call	set_registers
	call	_write_char
	pop	ax
	call	check
; call 4: _write_string
	mov	WORD PTR callno,4
	mov	WORD PTR savedsp,sp
	lea	ax,$N_2
	push	ax
	lea	ax,greeting
	push	ax
	mov	ax,4
	push	ax
	mov	ax,3
	push	ax
	call	set_registers
	call	_write_string
	pop	ax
	call	check
; call 5: _write_real
	mov	WORD PTR callno,5
	mov	WORD PTR savedsp,sp
	lea	ax,$N_2
	push	ax
	mov	ax,4049h
	push	ax
	mov	ax,0FDBh
	push	ax
	mov	ax,13
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_write_real
	pop	ax
	call	check
; call 6: _write_real
	mov	WORD PTR callno,6
	mov	WORD PTR savedsp,sp
	lea	ax,$N_2
	push	ax
	mov	ax,0C2F6h
	push	ax
	mov	ax,0E979h
	push	ax
	mov	ax,10
	push	ax
	mov	ax,3
	push	ax
	call	set_registers
	call	_write_real
	pop	ax
	call	check
; call 7: _writeln
	mov	WORD PTR callno,7
	mov	WORD PTR savedsp,sp
	lea	ax,$N_2
	push	ax
	call	set_registers
	call	_writeln
	call	check
; call 8: _clear_sx
	mov	WORD PTR callno,8
	mov	WORD PTR savedsp,sp
	call	set_registers
	call	_clear_sx
	call	check
; call 9: _add_element
	mov	WORD PTR callno,9
	mov	WORD PTR savedsp,sp
	mov	ax,5
	push	ax
	call	set_registers
	call	_add_element
	call	check
; call 10: _add_range_element
	mov	WORD PTR callno,10
	mov	WORD PTR savedsp,sp
	mov	ax,10
	push	ax
	mov	ax,20
	push	ax
	call	set_registers
	call	_add_range_element
	call	check
; call 11: _copy_sx
	mov	WORD PTR callno,11
	mov	WORD PTR savedsp,sp
	lea	ax,aset
	push	ax
	call	set_registers
	call	_copy_sx
	call	check
; call 12: _load_sx
	mov	WORD PTR callno,12
	mov	WORD PTR savedsp,sp
	lea	ax,aset
	push	ax
	call	set_registers
	call	_load_sx
	call	check
; call 13: _push_sx
	mov	WORD PTR callno,13
	mov	WORD PTR savedsp,sp
	sub	sp,32
	call	set_registers
	call	_push_sx
	add	sp,32
	call	check
; call 14: _set_union
	mov	WORD PTR callno,14
	mov	WORD PTR savedsp,sp
	sub	sp,32
	call	set_registers
	call	_set_union
	call	check
; call 15: _set_difference
	mov	WORD PTR callno,15
	mov	WORD PTR savedsp,sp
	sub	sp,32
	call	set_registers
	call	_set_difference
	call	check
; call 16: _set_intersection
	mov	WORD PTR callno,16
	mov	WORD PTR savedsp,sp
	sub	sp,32
	call	set_registers
	call	_set_intersection
	call	check
; call 17: _set_le
	mov	WORD PTR callno,17
	mov	WORD PTR savedsp,sp
	sub	sp,32
	call	set_registers
	call	_set_le
	call	check
; call 18: _set_eq
	mov	WORD PTR callno,18
	mov	WORD PTR savedsp,sp
	sub	sp,32
	call	set_registers
	call	_set_eq
	call	check
; call 19: _set_ne
	mov	WORD PTR callno,19
	mov	WORD PTR savedsp,sp
	sub	sp,32
	call	set_registers
	call	_set_ne
	call	check
; call 20: _set_ge
	mov	WORD PTR callno,20
	mov	WORD PTR savedsp,sp
	sub	sp,32
	call	set_registers
	call	_set_ge
	call	check
; call 21: _set_in
	mov	WORD PTR callno,21
	mov	WORD PTR savedsp,sp
	mov	ax,5
	push	ax
	call	set_registers
	call	_set_in
	call	check
; call 22: _float_add
	mov	WORD PTR callno,22
	mov	WORD PTR savedsp,sp
	mov	ax,4049h
	push	ax
	mov	ax,0FDBh
	push	ax
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_float_add
	call	check
; call 23: _float_subtract
	mov	WORD PTR callno,23
	mov	WORD PTR savedsp,sp
	mov	ax,4049h
	push	ax
	mov	ax,0FDBh
	push	ax
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_float_subtract
	call	check
; call 24: _float_multiply
	mov	WORD PTR callno,24
	mov	WORD PTR savedsp,sp
	mov	ax,4049h
	push	ax
	mov	ax,0FDBh
	push	ax
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_float_multiply
	call	check
; call 25: _float_divide
	mov	WORD PTR callno,25
	mov	WORD PTR savedsp,sp
	mov	ax,4049h
	push	ax
	mov	ax,0FDBh
	push	ax
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_float_divide
	call	check
; call 26: _float_compare
	mov	WORD PTR callno,26
	mov	WORD PTR savedsp,sp
	mov	ax,4049h
	push	ax
	mov	ax,0FDBh
	push	ax
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_float_compare
	call	check
; call 27: _float_negate
	mov	WORD PTR callno,27
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_float_negate
	call	check
; call 28: _abs_real
	mov	WORD PTR callno,28
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_abs_real
	call	check
; call 29: _sqr_real
	mov	WORD PTR callno,29
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_sqr_real
	call	check
; call 30: _round
	mov	WORD PTR callno,30
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_round
	call	check
; call 31: _trunc
	mov	WORD PTR callno,31
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_trunc
	call	check
; call 32: _sqrt
	mov	WORD PTR callno,32
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_sqrt
	call	check
; call 33: _exp
	mov	WORD PTR callno,33
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_exp
	call	check
; call 34: _ln
	mov	WORD PTR callno,34
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_ln
	call	check
; call 35: _sin
	mov	WORD PTR callno,35
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_sin
	call	check
; call 36: _cos
	mov	WORD PTR callno,36
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_cos
	call	check
; call 37: _arctan
	mov	WORD PTR callno,37
	mov	WORD PTR savedsp,sp
	mov	ax,3FC0h
	push	ax
	mov	ax,0
	push	ax
	call	set_registers
	call	_arctan
	call	check
; call 38: _float_convert
	mov	WORD PTR callno,38
	mov	WORD PTR savedsp,sp
	mov	ax,-7
	push	ax
	call	set_registers
	call	_float_convert
	call	check
; call 39: _new
	mov	WORD PTR callno,39
	mov	WORD PTR savedsp,sp
	lea	ax,apointer
	push	ax
	mov	ax,10
	push	ax
	call	set_registers
	call	_new
	call	check
; call 40: _dispose
	mov	WORD PTR callno,40
	mov	WORD PTR savedsp,sp
	lea	ax,apointer
	push	ax
	mov	ax,10
	push	ax
	call	set_registers
	call	_dispose
	call	check
; call 41: _rand
	mov	WORD PTR callno,41
	mov	WORD PTR savedsp,sp
	call	set_registers
	call	_rand
	call	check
; call 42: _srand
	mov	WORD PTR callno,42
	mov	WORD PTR savedsp,sp
	mov	ax,3
	push	ax
	call	set_registers
	call	_srand
	call	check
; call 43: _readmem
	mov	WORD PTR callno,43
	mov	WORD PTR savedsp,sp
	mov	ax,ds
	push	ax
	lea	ax,scratch
	push	ax
	call	set_registers
	call	_readmem
	call	check
; call 44: _writemem
	mov	WORD PTR callno,44
	mov	WORD PTR savedsp,sp
	mov	ax,ds
	push	ax
	lea	ax,scratch
	push	ax
	mov	ax,7
	push	ax
	call	set_registers
	call	_writemem
	call	check
; call 45: _nosound
	mov	WORD PTR callno,45
	mov	WORD PTR savedsp,sp
	call	set_registers
	call	_nosound
	call	check
; call 46: _delay
	mov	WORD PTR callno,46
	mov	WORD PTR savedsp,sp
	mov	ax,1
	push	ax
	call	set_registers
	call	_delay
	call	check
; call 47: _intr
	mov	WORD PTR callno,47
	mov	WORD PTR savedsp,sp
	mov	ax,21h
	push	ax
	lea	ax,registers
	push	ax
	call	set_registers
	call	_intr
	call	check
; call 48: _assign_string_name
	mov	WORD PTR callno,48
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	mov	ax,1
	push	ax
	lea	ax,filename
	push	ax
	mov	ax,8
	push	ax
	call	set_registers
	call	_assign_string_name
	call	check
; call 49: _rewrite
	mov	WORD PTR callno,49
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	mov	ax,1
	push	ax
	call	set_registers
	call	_rewrite
	call	check
; call 50: _write_string
	mov	WORD PTR callno,50
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	lea	ax,content
	push	ax
	mov	ax,0
	push	ax
	mov	ax,9
	push	ax
	call	set_registers
	call	_write_string
	pop	ax
	call	check
; call 51: _writeln
	mov	WORD PTR callno,51
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	call	set_registers
	call	_writeln
	call	check
; call 52: _page
	mov	WORD PTR callno,52
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	call	set_registers
	call	_page
	call	check
; call 53: _put
	mov	WORD PTR callno,53
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	mov	ax,1
	push	ax
	call	set_registers
	call	_put
	pop	ax
	call	check
; call 54: _close
	mov	WORD PTR callno,54
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	mov	ax,1
	push	ax
	call	set_registers
	call	_close
	call	check
; call 55: _reset
	mov	WORD PTR callno,55
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	mov	ax,1
	push	ax
	mov	ax,1
	push	ax
	call	set_registers
	call	_reset
	call	check
; call 56: _eof
	mov	WORD PTR callno,56
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	mov	ax,1
	push	ax
	call	set_registers
	call	_eof
	call	check
; call 57: _eoln
	mov	WORD PTR callno,57
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	call	set_registers
	call	_eoln
	call	check
; call 58: _read_integer
	mov	WORD PTR callno,58
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	lea	ax,aninteger
	push	ax
	call	set_registers
	call	_read_integer
	pop	ax
	call	check
; call 59: _read_real
	mov	WORD PTR callno,59
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	lea	ax,areal
	push	ax
	call	set_registers
	call	_read_real
	pop	ax
	call	check
; call 60: _get
	mov	WORD PTR callno,60
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	mov	ax,1
	push	ax
	mov	ax,1
	push	ax
	call	set_registers
	call	_get
	pop	ax
	call	check
; call 61: _read_char
	mov	WORD PTR callno,61
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	lea	ax,achar
	push	ax
	call	set_registers
	call	_read_char
	pop	ax
	call	check
; call 62: _readln
	mov	WORD PTR callno,62
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	call	set_registers
	call	_readln
	call	check
; call 63: _close
	mov	WORD PTR callno,63
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	mov	ax,1
	push	ax
	call	set_registers
	call	_close
	call	check
; call 64: _assign_char_name
	mov	WORD PTR callno,64
	mov	WORD PTR savedsp,sp
	lea	ax,ftext
	push	ax
	mov	ax,1
	push	ax
	mov	ax,'Q'
	push	ax
	call	set_registers
	call	_assign_char_name
	call	check
; call 65: _new_tags
	mov	WORD PTR callno,65
	mov	WORD PTR savedsp,sp
	lea	ax,apointer
	push	ax
	mov	ax,6
	push	ax
	mov	ax,1
	push	ax
	call	set_registers
	call	_new_tags
	call	check
; call 66: _dispose_tags
	mov	WORD PTR callno,66
	mov	WORD PTR savedsp,sp
	lea	ax,apointer
	push	ax
	mov	ax,6
	push	ax
	mov	ax,1
	push	ax
	call	set_registers
	call	_dispose_tags
	call	check
; call 67: _pack
	mov	WORD PTR callno,67
	mov	WORD PTR savedsp,sp
	lea	ax,unpacked
	push	ax
	mov	ax,2
	push	ax
	lea	ax,packed
	push	ax
	mov	ax,1
	push	ax
	mov	ax,6
	push	ax
	mov	ax,4
	push	ax
	mov	ax,2
	push	ax
	call	set_registers
	call	_pack
	call	check
; call 68: _unpack
	mov	WORD PTR callno,68
	mov	WORD PTR savedsp,sp
	lea	ax,packed
	push	ax
	lea	ax,unpacked
	push	ax
	mov	ax,1
	push	ax
	mov	ax,1
	push	ax
	mov	ax,6
	push	ax
	mov	ax,4
	push	ax
	mov	ax,2
	push	ax
	call	set_registers
	call	_unpack
	call	check
; call 69: _check_stack, in a frame as a routine's prologue makes it; the
; checks of -r that pass keep ax and dx too
	mov	WORD PTR callno,69
	call	set_registers
	push	bp
	mov	bp,sp
	mov	WORD PTR savedsp,sp
	mov	WORD PTR expected,6666h
	mov	ax,6666h
	mov	dx,7777h
	call	_check_stack
	call	check_ax_dx
	cmp	bp,WORD PTR savedsp
	jne	changed
	pop	bp
	mov	WORD PTR savedsp,sp
	call	check
; call 70: _check_pointer, of a block of NEW
	lea	ax,apointer
	push	ax
	mov	ax,6
	push	ax
	call	_new
	mov	WORD PTR callno,70
	mov	WORD PTR savedsp,sp
	mov	ax,WORD PTR apointer
	mov	WORD PTR expected,ax
	call	set_registers
	mov	dx,7777h
	call	_check_pointer
	call	check_ax_dx
	call	check
; call 71: _check_set, element 5 within 1..9
	call	_clear_sx
	mov	ax,5
	push	ax
	call	_add_element
	mov	WORD PTR callno,71
	mov	WORD PTR savedsp,sp
	mov	ax,1
	push	ax
	mov	ax,9
	push	ax
	call	set_registers
	mov	WORD PTR expected,6666h
	mov	ax,6666h
	mov	dx,7777h
	call	_check_set
	call	check_ax_dx
	call	check
	lea	ax,$N_2
	push	ax
	lea	ax,done
	push	ax
	mov	ax,0
	push	ax
	mov	ax,16
	push	ax
	call	_write_string
	call	_writeln
	mov	ax,0
	push	ax
	call	_exit

; bx, cx, si, di and bp to their values, the flags changed.
set_registers	proc	near
	mov	bx,1111h
	mov	cx,2222h
	mov	si,3333h
	mov	di,4444h
	mov	bp,5555h
	stc
	ret
set_registers	endp

; ax as it was before the call (in expected) and dx 7777h.
check_ax_dx	proc	near
	cmp	ax,WORD PTR expected
	jne	changed
	cmp	dx,7777h
	jne	changed
	ret
check_ax_dx	endp

; The registers after a call.
check	proc	near
	cmp	bx,1111h
	jne	changed
	cmp	cx,2222h
	jne	changed
	cmp	si,3333h
	jne	changed
	cmp	di,4444h
	jne	changed
	cmp	bp,5555h
	jne	changed
	mov	ax,ds
	cmp	ax,DGROUP
	jne	changed
	mov	ax,es
	cmp	ax,DGROUP
	jne	changed
	mov	ax,sp
	add	ax,2
	cmp	ax,WORD PTR savedsp
	jne	changed
	ret
changed:
	mov	ax,DGROUP
	mov	ds,ax
	mov	es,ax
	lea	ax,$N_2
	push	ax
	lea	ax,broken
	push	ax
	mov	ax,0
	push	ax
	mov	ax,25
	push	ax
	call	_write_string
	push	WORD PTR callno
	mov	ax,3
	push	ax
	call	_write_integer
	call	_writeln
	mov	ax,1
	push	ax
	call	_exit
check	endp
_TEXT	ends
_DATA	segment
$N_1	db	' '	; INPUT file buffer
	dw	0	; file handle
	db	0	; eof flag
	db	0	; eoln flag
	db	2	; open_flag
	db	1	; terminal flag
	db	'CON'	; file name
	db	0
$N_2	db	' '	; OUTPUT file buffer
	dw	1	; file handle
	db	1	; eof flag
	db	0	; eoln flag
	db	3	; open_flag
	db	1	; terminal flag
	db	'CON'	; file name
	db	0
callno	dw	0
savedsp	dw	0
expected	dw	0
greeting	db	'abc'
content	db	'12 3.5 xy'
filename	db	'CONTRACT'
done	db	'contract is kept'
broken	db	'registers changed by call'
aset	db	32 dup(0)
apointer	dw	0
scratch	db	0
registers	dw	3000h, 9 dup(0)
aninteger	dw	0
areal	dw	0, 0
achar	db	0
ftext	db	73 dup(0)
unpacked	dw	6 dup(0)
packed	dw	4 dup(0)
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64000 dup(?)
STACK	ends
	end	_vedevorov
