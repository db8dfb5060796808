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
_TEXT	segment
_vedevorov:
	mov	ax,DGROUP
	mov	ds,ax
	mov	es,ax
	mov	ss,ax
	mov	sp,0
	call	_main
	mov	ax,0
	push	ax
	call	_exit
; source line 3
_main	proc	near
	push	bp
	mov	bp,sp
	sub	sp,$W_3
	lea	ax,_main_data_end
	push	ax
	call	_init
; source line 3
	lea	ax,$N_4	;S
	push	ax
	call	_clear_sx
	mov	ax,1
	push	ax
	call	_add_element
	mov	ax,3
	push	ax
	mov	ax,5
	push	ax
	call	_add_range_element
	call	_copy_sx
; source line 4
	mov	ax,4
	push	ax
	lea	bx,$N_4	;S
	push	bx
	call	_load_sx
	call	_set_in
	lea	bx,$N_2	;OUTPUT
	push	bx
	push	ax
	mov	ax,1
	push	ax
	call	_write_boolean
	mov	ax,2
	push	ax
	lea	bx,$N_4	;S
	push	bx
	call	_load_sx
	call	_set_in
	push	ax
	mov	ax,1
	push	ax
	call	_write_boolean
	call	_writeln
; source line 5
	lea	ax,$N_4	;S
	push	ax
	lea	bx,$N_4	;S
	push	bx
	call	_load_sx
	sub	sp,32
	call	_push_sx
	call	_clear_sx
	mov	ax,200
	push	ax
	call	_add_element
	call	_set_union
	call	_copy_sx
; source line 6
	mov	ax,200
	push	ax
	lea	bx,$N_4	;S
	push	bx
	call	_load_sx
	call	_set_in
	lea	bx,$N_2	;OUTPUT
	push	bx
	push	ax
	mov	ax,1
	push	ax
	call	_write_boolean
	lea	bx,$N_4	;S
	push	bx
	call	_load_sx
	sub	sp,32
	call	_push_sx
	call	_clear_sx
	mov	ax,1
	push	ax
	call	_add_element
	mov	ax,3
	push	ax
	mov	ax,5
	push	ax
	call	_add_range_element
	mov	ax,200
	push	ax
	call	_add_element
	call	_set_eq
	push	ax
	mov	ax,1
	push	ax
	call	_write_boolean
	call	_writeln
	mov	sp,bp
	pop	bp
	ret
_main	endp
$W_3	EQU	0
_TEXT	ends
	extrn	_copy_sx:near
	extrn	_push_sx:near
	extrn	_load_sx:near
	extrn	_clear_sx:near
	extrn	_add_range_element:near
	extrn	_add_element:near
	extrn	_set_union:near
	extrn	_set_eq:near
	extrn	_set_in:near
	extrn	_write_boolean:near
	extrn	_writeln:near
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
$N_4	db	32 dup(0)	;S
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64761 dup(?)
STACK	ends
	end	_vedevorov
