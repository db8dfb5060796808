" Pascal sources are Ombrik Pascal's (both editions).
autocmd BufRead,BufNewFile *.pas set filetype=ombrikpascal
