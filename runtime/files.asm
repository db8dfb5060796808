; Files.
	.8086
_TEXT	segment

; The standard files at _init.
_rt_open_standard	proc	near
	ret
_rt_open_standard	endp

; Everything written goes to DOS at once: nothing to flush.
_rt_flush_files	proc	near
	ret
_rt_flush_files	endp

_TEXT	ends
_DATA	segment
_DATA	ends
	end
