@head
; source line 3
@main_prologue_3
; source line 4
...
@road_data
