; The last text of the library: the end of the code, where asm86 puts the
; table of source lines that run-time errors are reported with.
	.8086
_TEXT	segment
_rt_code_end:
_TEXT	ends
	end
