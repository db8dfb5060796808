" Vim compiler file for Ombrik Pascal: the front end pascal, whose
" messages read FILE:LINE:COLUMN: error: TEXT (warning:, note:; FILE: fatal
" error: TEXT without a position), each followed by the source line and a
" caret, and "pascal: error: TEXT" of its own.
if exists('current_compiler')
  finish
endif
let current_compiler = 'ombrikpascal'
if exists(':CompilerSet') != 2
  command -nargs=* CompilerSet setlocal <args>
endif

" :make compiles the current file; g:ombrikpascal_flags adds options
" (let g:ombrikpascal_flags = '--thai').
execute 'CompilerSet makeprg=pascal\ --color=never\ ' . escape(get(g:, 'ombrikpascal_flags', ''), ' \|"') . '\ %:S'
" The column is the compiler's: a tab moves to the next multiple of 8 as
" %v counts it.
CompilerSet errorformat=%f:%l:%v:\ %trror:\ %m,
      \%f:%l:%v:\ %tarning:\ %m,
      \%f:%l:%v:\ %tote:\ %m,
      \%f:\ fatal\ %trror:\ %m,
      \pascal:\ %trror:\ %m,
      \%-G%.%#
