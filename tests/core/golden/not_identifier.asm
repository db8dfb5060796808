@head
; source line 1
; source line 1
