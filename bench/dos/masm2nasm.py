#!/usr/bin/env python3
"""Translates the assembly text that pascal-en writes (the MASM subset that
run86 loads) line for line into NASM syntax for a DOS .COM program.

Every instruction of the program becomes exactly one instruction, so DOSBox
runs the same instruction stream as run86. What changes is only what a .COM
program needs: code, data and stack share one 64 KB segment (DGROUP is cs),
the run-time library is the stand-in file rtl.asm, included after the code,
EQU names are written out where they are used, MASM's two-character
constants ('ab' is 'a' * 256 + 'b') become numbers, and a memory operand gets
NASM's brackets.

Usage: masm2nasm.py PROGRAM.asm OUT.asm
"""
import re
import sys

REGISTERS = {"ax", "bx", "cx", "dx", "si", "di", "bp", "sp", "al", "ah",
             "bl", "bh", "cl", "ch", "dl", "dh", "cs", "ds", "es", "ss"}
SEGMENT_NAMES = {"DGROUP", "_DATA", "_TEXT", "STACK"}
SIZES = {"BYTE": "byte", "WORD": "word", "DWORD": "dword"}
JUMPS = {"jmp", "call", "loop", "loope", "loopne", "loopz", "loopnz", "jcxz"}
WORD_ONLY = {"push", "pop", "call", "jmp"}
DATA_SIZES = {"db": "byte", "dw": "word", "dd": "dword"}
DROPPED = {".8086", ".8087", "assume", "extrn", "end", "group"}

TOKEN = re.compile(r"""\s*(?:
    (?P<string>'(?:[^']|'')*'|"(?:[^"]|"")*")
  | (?P<name>[A-Za-z_$@?.][A-Za-z0-9_$@?]*)
  | (?P<number>[0-9][0-9A-Za-z]*)
  | (?P<punct>.))""", re.X)


REAL = re.compile(r"[-+]?[0-9]+\.[0-9]*(?:[eE][-+]?[0-9]+)?")


def tokenize(text):
    tokens = []
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind is None:
            continue
        tokens.append((kind, match.group(kind)))
    return tokens


def code_part(line):
    """The line without its comment (a ';' outside quotes)."""
    quote = None
    for index, char in enumerate(line):
        if quote:
            if char == quote:
                quote = None
        elif char in "'\"":
            quote = char
        elif char == ";":
            return line[:index]
    return line


def unquote(text):
    quote = text[0]
    return text[1:-1].replace(quote * 2, quote)


def nasm_name(name):
    """MASM names are case-insensitive; $ starts a NASM escape."""
    return name.lstrip("$").lower()


class Program:
    def __init__(self, lines):
        self.lines = [code_part(line).rstrip() for line in lines]
        self.equs = {}
        self.data_labels = {}        # name: the size of its first item
        self.collect()

    def collect(self):
        """Pass 1: the EQU names and the labels of data."""
        segment = None
        for line in self.lines:
            fields = line.split()
            if len(fields) >= 2 and fields[1].lower() == "segment":
                segment = fields[0].upper()
            elif len(fields) >= 2 and fields[1].lower() == "ends":
                segment = None
            elif len(fields) >= 3 and fields[1].upper() == "EQU":
                value = line.split(None, 2)[2].strip()
                self.equs[fields[0].upper()] = value
            elif (segment == "_DATA" and not line[:1].isspace() and fields
                  and len(fields) >= 2):
                self.data_labels[fields[0].upper()] = \
                    DATA_SIZES.get(fields[1].lower())

    def expand(self, tokens, depth=0):
        """Writes EQU names out in place."""
        if depth > 10:
            sys.exit("masm2nasm: EQU nested too deeply")
        out = []
        for kind, text in tokens:
            if kind == "name" and text.upper() in self.equs:
                out += self.expand(tokenize(self.equs[text.upper()]), depth + 1)
            else:
                out.append((kind, text))
        return out

    def operand(self, text, mnemonic, address=False, sized=False):
        """One operand in NASM's syntax. A memory operand without BYTE PTR
        or WORD PTR takes the size MASM gives it, from its data label or
        from the instruction, unless a register operand (`sized`) gives
        one."""
        tokens = self.expand(tokenize(text))
        size = None
        if len(tokens) >= 2 and tokens[0][1].upper() in SIZES \
                and tokens[1][1].upper() == "PTR":
            size = SIZES[tokens[0][1].upper()]
            tokens = tokens[2:]
        offset = False
        if tokens and tokens[0][1].upper() == "OFFSET":
            offset = True
            tokens = tokens[1:]
        if len(tokens) == 1 and tokens[0][1].upper() in SEGMENT_NAMES:
            return "cs"
        segment = ""
        if len(tokens) >= 2 and tokens[0][1].lower() in REGISTERS \
                and tokens[1][1] == ":":
            segment = tokens[0][1].lower() + ":"
            tokens = tokens[2:]
        memory = address
        parts = []
        previous_term = False
        for kind, text in tokens:
            if text == "[":
                memory = True
                if previous_term:
                    parts.append("+")
                previous_term = False
                continue
            if text == "]":
                previous_term = True
                continue
            is_term = kind in ("name", "number", "string")
            if is_term and previous_term:
                parts.append("+")
            if kind == "name":
                if text.lower() in REGISTERS:
                    parts.append(text.lower())
                else:
                    if text.upper() in self.data_labels and not offset:
                        memory = memory or mnemonic not in JUMPS
                        size = size or (None if sized else
                                        self.data_labels[text.upper()])
                    parts.append(nasm_name(text))
            elif kind == "string":
                parts.append(str(masm_character_value(unquote(text))))
            else:
                parts.append(text)
            previous_term = is_term or text == ")"
        expression = "".join(parts)
        if memory and not size and not address and mnemonic in WORD_ONLY:
            size = "word"
        if memory:
            return "%s[%s%s]" % (size + " " if size else "", segment,
                                 expression)
        if size and mnemonic in JUMPS:
            return "%s %s" % (size, expression)
        return expression

    def instruction(self, line):
        fields = line.split(None, 1)
        mnemonic = fields[0].lower()
        prefix = ""
        if mnemonic in ("rep", "repe", "repne", "repz", "repnz") \
                and len(fields) > 1:
            prefix = mnemonic + " "
            fields = fields[1].split(None, 1)
            mnemonic = fields[0].lower()
        if len(fields) == 1:
            return "\t" + prefix + mnemonic
        operands = split_operands(fields[1])
        if mnemonic == "mov" and operands[1].strip().upper() in SEGMENT_NAMES:
            return "\tmov\t%s,cs" % operands[0].strip().lower()
        sized = any(op.strip().lower() in REGISTERS for op in operands)
        return "\t%s%s\t%s" % (prefix, mnemonic, ",".join(
            self.operand(op, mnemonic, mnemonic == "lea" and index == 1,
                         sized)
            for index, op in enumerate(operands)))

    def data(self, label, directive, items):
        """One data line; a lone 'N dup(x)' becomes NASM's times."""
        head = nasm_name(label) + ":" if label else ""
        dup = re.fullmatch(r"\s*(\d+)\s+dup\s*\(\s*(.*?)\s*\)\s*", items, re.I)
        if dup:
            value = "0" if dup.group(2) == "?" else self.value(dup.group(2))
            return "%s\ttimes %s %s %s" % (head, dup.group(1), directive,
                                           value)
        values = []
        for item in split_operands(items):
            item = item.strip()
            if item[:1] in "'\"" and directive == "db":
                values.append(nasm_string(unquote(item)))
            elif directive == "dd" and REAL.fullmatch(item):
                values.append(item)
            else:
                values.append("0" if item == "?" else self.value(item))
        return "%s\t%s\t%s" % (head, directive, ",".join(values))

    def value(self, text):
        return self.operand(text, "dw").strip("[]")

    def translate(self):
        """Pass 2: the code lines and the data lines, apart."""
        code, data = [], []
        segment = None
        for line in self.lines:
            if not line.strip():
                continue
            fields = line.split()
            first = fields[0].lower()
            second = fields[1].lower() if len(fields) > 1 else ""
            if second == "segment":
                segment = fields[0].upper()
            elif second == "ends":
                segment = None
            elif first in DROPPED or second in DROPPED or second == "equ" \
                    or second == "endp" or segment == "STACK":
                continue
            elif second == "proc":
                code.append(nasm_name(fields[0]) + ":")
            elif segment == "_DATA":
                label, rest = (None, line) if line[:1].isspace() else \
                    line.split(None, 1)
                directive, items = rest.split(None, 1)
                data.append(self.data(label, directive.lower(), items))
            elif line.endswith(":") and not line[:1].isspace():
                code.append(nasm_name(line[:-1]) + ":")
            else:
                code.append(self.instruction(line.strip()))
        return code, data


def split_operands(text):
    """Splits at commas outside quotes and brackets."""
    parts, current, quote, depth = [], "", None, 0
    for char in text:
        if quote:
            quote = None if char == quote else quote
        elif char in "'\"":
            quote = char
        elif char in "([":
            depth += 1
        elif char in ")]":
            depth -= 1
        elif char == "," and depth == 0:
            parts.append(current)
            current = ""
            continue
        current += char
    parts.append(current)
    return parts


def masm_character_value(text):
    value = 0
    for char in text.encode("latin-1"):
        value = value << 8 | char
    return value


def nasm_string(text):
    """A string as NASM data: printable runs quoted, other bytes numbers."""
    pieces, run = [], ""
    for char in text:
        if char == "'" or not (" " <= char <= "~"):
            if run:
                pieces.append("'%s'" % run)
                run = ""
            pieces.append(str(ord(char)))
        else:
            run += char
    if run:
        pieces.append("'%s'" % run)
    return ",".join(pieces) if pieces else "''"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.split("\n\n")[-1])
    with open(sys.argv[1], encoding="latin-1") as source:
        program = Program(source.read().split("\n"))
    code, data = program.translate()
    lines = ["\tbits\t16", "\torg\t100h", "\tjmp\t_vedevorov"] + code \
        + ['%include "rtl.asm"'] + data
    with open(sys.argv[2], "w", encoding="latin-1") as target:
        target.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
