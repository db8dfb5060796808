/* Gathers the writable data of the compiler's own objects (those of the
   object libraries compiler_MODULE_EDITION that pascal-en and pascal-th
   link, and of their parser) into one section, between pascal_state_start
   and pascal_state_end, so that the persistent harness
   (compiler_persistent.c) can give every global its first value back before
   each case. */
SECTIONS
{
  pascal_state : ALIGN(64)
  {
    pascal_state_start = .;
    *compiler_*_??.dir/*(.data .data.* .bss .bss.* COMMON)
    *compiler_parser.dir/*(.data .data.* .bss .bss.* COMMON)
    . = ALIGN(64);
    pascal_state_end = .;
  }
}
INSERT AFTER .data;
