" Ombrik Pascal: comments, and the front end as the compiler (:make).
if exists('b:did_ftplugin')
  finish
endif
let b:did_ftplugin = 1
setlocal comments=s:{,e:},s:(*,e:*) commentstring={%s}
compiler ombrikpascal
let b:undo_ftplugin = 'setlocal comments< commentstring< makeprg< errorformat<'
