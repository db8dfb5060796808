#!/usr/bin/env python3
"""The dynamic instruction mix of compiled programs under run86: how often
each instruction form, and each pair and triple of consecutive forms, runs.
It is what the choice of run86's fused pairs rests on.

A form is the mnemonic and its operand kinds: r (word register), b (byte
register), m (memory), i (immediate), l (code label), and the library
routine's name for a call of one; "ax" and "sp" stand for themselves where
the compiler's code names them.

Usage: instruction_mix.py [--steps N] [--top N] [--run86 RUN86] PROGRAM.asm...
The mix is read from run86's trace of the first N instructions (default
3000000) of each program, summed over the programs.
"""
import argparse
import collections
import os
import re
import subprocess

WORD_REGISTERS = {"ax", "bx", "cx", "dx", "si", "di", "bp", "sp"}
BYTE_REGISTERS = {"al", "ah", "bl", "bh", "cl", "ch", "dl", "dh"}
KEPT = {"ax", "sp"}


def operand_kind(text):
    text = text.strip().lower()
    if text in KEPT:
        return text
    if text in WORD_REGISTERS:
        return "r"
    if text in BYTE_REGISTERS:
        return "b"
    if text in ("ds", "es", "ss", "cs"):
        return "s"
    if "[" in text or "ptr" in text or text.startswith("$n_"):
        return "m"
    if re.fullmatch(r"-?[0-9][0-9a-f]*h?|'.*'", text):
        return "i"
    return "l"


def form(instruction):
    parts = instruction.split(None, 1)
    mnemonic = parts[0].lower()
    if mnemonic in ("rep", "repe", "repne"):
        return " ".join(w.lower() for w in instruction.split()[:2])
    if len(parts) == 1:
        return mnemonic
    operands = parts[1]
    if mnemonic == "call" and operands.strip().startswith("_"):
        return "call " + operands.strip()
    if mnemonic in ("call", "jmp") and "[" not in operands \
            and "ptr" not in operands.lower():
        return mnemonic + " l"          # a routine or a label
    return mnemonic + " " + ",".join(operand_kind(op)
                                     for op in operands.split(","))


TRACE = re.compile(r"^\s*\d+\s+\d+\s+(.*?)\s+ax=")


def trace_forms(run86, program, steps):
    trace = subprocess.run([run86, "-t", "-s", str(steps), program],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           text=True, errors="replace").stderr
    for line in trace.split("\n"):
        match = TRACE.match(line)
        if match:
            yield form(match.group(1))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--steps", type=int, default=3000000)
    parser.add_argument("--top", type=int, default=40)
    parser.add_argument("--run86", default=os.path.join(here, "..", "build",
                                                        "run86"))
    args = parser.parse_args()
    counts = [collections.Counter() for _ in range(3)]
    total = 0
    for program in args.programs:
        window = []
        for shape in trace_forms(args.run86, program, args.steps):
            total += 1
            window = (window + [shape])[-3:]
            for length in range(1, len(window) + 1):
                counts[length - 1][" ; ".join(window[-length:])] += 1
    for length, title in enumerate(("forms", "pairs", "triples"), 1):
        print("%s (share of %d instructions):" % (title, total))
        for text, count in counts[length - 1].most_common(args.top):
            print("  %5.2f%%  %s" % (100.0 * count / total, text))
        print()


if __name__ == "__main__":
    main()
