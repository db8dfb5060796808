# Reference model of the 8086 flags, written from the processor's definitions
# apart from run86; it wrote the case alu_flags at the end of cpu_cases.txt
# (python3 alu_model.py). Not run by the tests.
import random
CF, PF, AF, ZF, SF, OF = 0x1, 0x4, 0x10, 0x40, 0x80, 0x800
def parity(v):
    return bin(v & 0xFF).count('1') % 2 == 0
def szp(r, w):
    f = 0
    if r == 0: f |= ZF
    if r & (1 << (w - 1)): f |= SF
    if parity(r): f |= PF
    return f
def model(op, a, b, w, cin):
    m = (1 << w) - 1; s = 1 << (w - 1)
    if op in ('add', 'adc'):
        c = cin if op == 'adc' else 0
        t = a + b + c; r = t & m
        f = szp(r, w)
        if t > m: f |= CF
        if (a & 0xF) + (b & 0xF) + c > 0xF: f |= AF
        if (a & s) == (b & s) and (r & s) != (a & s): f |= OF
        return r, f, CF | PF | AF | ZF | SF | OF
    if op in ('sub', 'sbb', 'cmp'):
        c = cin if op == 'sbb' else 0
        r = (a - b - c) & m
        f = szp(r, w)
        if a < b + c: f |= CF
        if (a & 0xF) < (b & 0xF) + c: f |= AF
        if (a & s) != (b & s) and (r & s) != (a & s): f |= OF
        return (a if op == 'cmp' else r), f, CF | PF | AF | ZF | SF | OF
    if op in ('and', 'or', 'xor'):
        r = {'and': a & b, 'or': a | b, 'xor': a ^ b}[op]
        return r, szp(r, w), CF | PF | ZF | SF | OF
    if op in ('inc', 'dec'):
        r = (a + 1) & m if op == 'inc' else (a - 1) & m
        f = szp(r, w) | (CF if cin else 0)
        if op == 'inc':
            if (a & 0xF) == 0xF: f |= AF
            if a == s - 1: f |= OF
        else:
            if (a & 0xF) == 0: f |= AF
            if a == s: f |= OF
        return r, f, CF | PF | AF | ZF | SF | OF
    if op == 'neg':
        r = (-a) & m
        f = szp(r, w)
        if a != 0: f |= CF
        if a & 0xF: f |= AF
        if a == s: f |= OF
        return r, f, CF | PF | AF | ZF | SF | OF
    if op in ('shl', 'shr', 'sar'):
        if op == 'shl':
            c = 1 if a & s else 0; r = (a << 1) & m; o = 1 if ((r & s) != 0) != bool(c) else 0
        elif op == 'shr':
            c = a & 1; r = a >> 1; o = 1 if a & s else 0
        else:
            c = a & 1; r = (a >> 1) | (a & s); o = 0
        f = szp(r, w) | (CF if c else 0) | (OF if o else 0)
        return r, f, CF | PF | ZF | SF | OF
    # rotates: SF ZF PF kept from "xor bx,bx" (ZF and PF set)
    if op == 'rol':
        c = 1 if a & s else 0; r = ((a << 1) | c) & m; o = ((r & s) != 0) != bool(c)
    elif op == 'ror':
        c = a & 1; r = (a >> 1) | (s if c else 0); o = ((r & s) != 0) != ((r & (s >> 1)) != 0)
    elif op == 'rcl':
        c = 1 if a & s else 0; r = ((a << 1) | cin) & m; o = ((r & s) != 0) != bool(c)
    else:
        c = a & 1; r = (a >> 1) | (s if cin else 0); o = ((r & s) != 0) != ((r & (s >> 1)) != 0)
    f = ZF | PF | (CF if c else 0) | (OF if o else 0)
    return r, f, CF | PF | ZF | SF | OF

random.seed(8086)
edges16 = [0, 1, 0x0F, 0x10, 0x7F, 0x80, 0xFF, 0x7FFF, 0x8000, 0xFFFF]
edges8 = [0, 1, 0x0F, 0x10, 0x7F, 0x80, 0xFF]
vectors = []
two = ['add', 'adc', 'sub', 'sbb', 'cmp', 'and', 'or', 'xor']
one = ['inc', 'dec', 'neg', 'shl', 'shr', 'sar', 'rol', 'ror', 'rcl', 'rcr']
for op in two:
    for w in (16, 8):
        e = edges16 if w == 16 else edges8
        for _ in range(4):
            vectors.append((op, random.choice(e), random.choice(e), w, random.randint(0, 1)))
        vectors.append((op, random.randrange(1 << w), random.randrange(1 << w), w, random.randint(0, 1)))
for op in one:
    for w in (16, 8):
        e = edges16 if w == 16 else edges8
        for _ in range(3):
            vectors.append((op, random.choice(e), 0, w, random.randint(0, 1)))
lines = ['', '=== alu_flags',
         '# result and flags (pushf, masked to the flags each instruction defines)',
         '# of arithmetic, logical, shift and rotate instructions on edge values,',
         '# from a model of the 8086 written apart from run86']
shows = []
def s16(v):
    return v - 0x10000 if v & 0x8000 else v
for op, a, b, w, cin in vectors:
    r, f, mask = model(op, a, b, w, cin)
    ra, rb = ('ax', 'dx') if w == 16 else ('al', 'dl')
    lines.append('\\tmov\\tax,%d' % a)
    lines.append('\\tmov\\tdx,%d' % b)
    if op in ('rol', 'ror', 'rcl', 'rcr'):
        lines.append('\\txor\\tbx,bx')
    lines.append('\\tstc' if cin else '\\tclc')
    if op in two:
        lines.append('\\t%s\\t%s,%s' % (op, ra, rb))
    elif op in ('inc', 'dec', 'neg'):
        lines.append('\\t%s\\t%s' % (op, ra))
    else:
        lines.append('\\t%s\\t%s,1' % (op, ra))
    lines += ['\\tmov\\tcx,ax', '\\tpushf', '\\tpop\\tax', '\\tand\\tax,%d' % mask, '\\tmov\\tsi,ax',
              '\\tmov\\tax,cx', 'SHOW', '\\tmov\\tax,si', 'SHOW']
    shows += [s16(r if w == 16 else r), s16(f)]
lines.append('--- shows')
lines += [str(v) for v in shows]
print('\n'.join(lines))
