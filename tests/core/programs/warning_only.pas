program p;; begin end.
