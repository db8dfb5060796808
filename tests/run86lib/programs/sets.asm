@head
; source line 3
@main_prologue_3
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
@push_s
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
@push_s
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
@main_epilogue_3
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
@std_files
$N_4	db	32 dup(0)	;S
_main_data_end	db	0
_DATA	ends
STACK	segment	para stack 'STACK'
	db	64761 dup(?)
STACK	ends
	end	_vedevorov
