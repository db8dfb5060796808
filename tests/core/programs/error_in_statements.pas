program p; begin } end.
