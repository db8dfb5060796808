@head
; source line 9
