# The compiler's grammar, as the build reads it.
cp "$PROJECT_DIR/grammar/pascal.grm" grammar.grm
