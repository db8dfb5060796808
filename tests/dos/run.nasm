; RUN.COM for the DOSBox tests: "RUN PROGRAM.EXE" runs the program with
; its standard input and output as the shell set them up, its standard
; error going to the file ERR.TXT, and writes the program's exit status in
; decimal to STATUS.TXT.
        org     100h
        mov     sp, stack_top
        mov     bx, 1000h                     ; keep 64 KB, give the rest back
        mov     ah, 4Ah
        int     21h
        ; the program's name: the command tail without its leading blanks
        mov     si, 81h
skip:   lodsb
        cmp     al, ' '
        je      skip
        dec     si
        mov     di, name
copy:   lodsb
        cmp     al, ' '
        jbe     named
        stosb
        jmp     copy
named:  mov     byte [di], 0
        ; standard error into ERR.TXT
        mov     dx, err_name
        call    create
        mov     bx, ax
        mov     cx, 2
        mov     ah, 46h
        int     21h
        mov     ah, 3Eh
        int     21h
        ; run it
        mov     [block + 4], cs
        mov     [block + 8], cs
        mov     [block + 12], cs
        mov     dx, name
        mov     bx, block
        mov     ax, 4B00h
        int     21h
        mov     ax, 0FFFFh                    ; not started: status 65535
        jc      report
        mov     ah, 4Dh
        int     21h
        sub     ah, ah
report: mov     di, digits + 5
        mov     bx, 10
        mov     cx, 0
next:   sub     dx, dx
        div     bx
        add     dl, '0'
        dec     di
        mov     [di], dl
        inc     cx
        or      ax, ax
        jnz     next
        push    di
        push    cx
        mov     dx, status_name
        call    create
        mov     bx, ax
        pop     cx
        pop     dx
        mov     ah, 40h
        int     21h
        mov     ah, 3Eh
        int     21h
        mov     ax, 4C00h
        int     21h

create: sub     cx, cx
        mov     ah, 3Ch
        int     21h
        jnc     created
        mov     ax, 4C01h
        int     21h
created:
        ret

err_name        db      'ERR.TXT', 0
status_name     db      'STATUS.TXT', 0
tail            db      0, 13
block           dw      0, tail, 0, fcb, 0, fcb, 0
fcb             times 16 db 0
digits          times 6 db 0
name            times 80 db 0
                times 256 db 0
stack_top:
