#!/usr/bin/env python3
"""Writes the Thai twin of a Pascal program: every reserved word and every
standard identifier in its Thai spelling, as TIS-620 bytes; strings,
comments and the program's own names stay as they are. The Thai edition
must compile the twin to the same assembly text as the English edition
compiles the original.

    thai_twin.py SOURCE > TWIN

A standard name that the program may declare for itself (written before
": name", ",", "=" or after PROCEDURE or FUNCTION) is left in English, and so are
INPUT and OUTPUT, whose names the assembly text shows in its comments.
"""
import re
import sys

RESERVED = {
    'AND': 'และ', 'ARRAY': 'แถวลำดับ', 'BEGIN': 'เริ่ม', 'CASE': 'กรณี', 'CONST': 'ค่าคงที่',
    'DIV': 'หาร', 'DO': 'ทำ', 'DOWNTO': 'ลดถึง', 'ELSE': 'มิฉะนั้น', 'END': 'จบ', 'FILE': 'แฟ้ม',
    'FOR': 'สำหรับ', 'FUNCTION': 'ฟังก์ชัน', 'GOTO': 'ไปที่', 'IF': 'ถ้า', 'IN': 'สมาชิก',
    'LABEL': 'ป้าย', 'MOD': 'มอดุโล', 'NIL': 'นิล', 'NOT': 'ไม่', 'OF': 'ของ', 'OR': 'หรือ',
    'PACKED': 'ย่อ', 'PROCEDURE': 'กระบวนงาน', 'PROGRAM': 'โปรแกรม', 'RECORD': 'ระเบียน',
    'REPEAT': 'ทำซ้ำ', 'SET': 'เซต', 'THEN': 'แล้ว', 'TO': 'ถึง', 'TYPE': 'ชนิด',
    'UNTIL': 'จนกระทั่ง', 'VAR': 'ตัวแปร', 'WHILE': 'ขณะที่', 'WITH': 'ใช้',
}

STANDARD = {
    'INTEGER': 'จำนวนเต็ม', 'MAXINT': 'จำนวนเต็มสูงสุด', 'REAL': 'จำนวนจริง', 'BOOLEAN': 'แบบบูล',
    'FALSE': 'เท็จ', 'TRUE': 'จริง', 'CHAR': 'อักขระ', 'TEXT': 'ข้อความ',
    'ABS': 'ค่าสัมบูรณ์', 'ARCTAN': 'อาคแทน', 'ASSIGN': 'กำหนดชื่อแฟ้ม', 'CHR': 'ขระ',
    'CLOSE': 'ปิดแฟ้ม', 'COS': 'โคไซน์', 'DISPOSE': 'ทิ้ง', 'EOF': 'สิ้นสุดแฟ้ม',
    'EOLN': 'สิ้นสุดบรรทัด', 'EXP': 'เลขชี้กำลัง', 'GET': 'อ่านแฟ้ม', 'LN': 'ลอน', 'NEW': 'ใหม่',
    'ODD': 'เลขคี่', 'ORD': 'ลำดับที่', 'PAGE': 'หน้าใหม่', 'PRED': 'ค่าก่อน', 'PUT': 'เขียนแฟ้ม',
    'READ': 'อ่าน', 'READLN': 'อ่านบรรทัด', 'RESET': 'เปิดอ่าน', 'REWRITE': 'เปิดเขียน',
    'ROUND': 'ปัดเศษ', 'SIN': 'ไซน์', 'SQR': 'กำลังสอง', 'SQRT': 'รากที่สอง', 'SUCC': 'ค่าหลัง',
    'TRUNC': 'ตัดเศษ', 'WRITE': 'เขียน', 'WRITELN': 'เขียนบรรทัด', 'FORWARD': 'อยู่ข้างหน้า',
    'DELAY': 'รอ', 'INPORT': 'ช่องทางเข้า', 'INPORTB': 'ช่องทางเข้าไบต์', 'INTR': 'ขัดจังหวะ',
    'NOSOUND': 'ปิดเสียง', 'OFS': 'ออฟเซต', 'OUTPORT': 'ช่องทางออก', 'OUTPORTB': 'ช่องทางออกไบต์',
    'RAND': 'เลขเชิงสุ่ม', 'READMEM': 'อ่านหน่วยความจำ', 'SEG': 'เซกเมนต์', 'SOUND': 'เปิดเสียง',
    'SRAND': 'เริ่มเลขเชิงสุ่ม', 'WRITEMEM': 'เขียนหน่วยความจำ',
    'PACK': 'อัดแถวลำดับ', 'UNPACK': 'คลายแถวลำดับ',
}

TOKEN = re.compile(r"\{[^}]*\}|\(\*.*?\*\)|'(?:[^']|'')*'|[A-Za-z][A-Za-z0-9_]*|.", re.S)


def declared_names(text):
    """Upper-cased names that the program declares for itself."""
    code = TOKEN.findall(text)
    words = [t for t in code if not t.isspace()]
    names = set()
    for k, t in enumerate(words):
        after = words[k + 1] if k + 1 < len(words) else ''
        then = words[k + 2] if k + 2 < len(words) else ''
        before = words[k - 1].upper() if k > 0 else ''
        if not t[0].isalpha():
            continue
        # "x: integer" declares x, "x:6" in WRITE does not
        if after == ':' and then[:1].isalpha() or after in (',', '=') or before in ('PROCEDURE', 'FUNCTION'):
            names.add(t.upper())
    return names


def twin(text):
    own = declared_names(text)
    out = []
    for t in TOKEN.findall(text):
        if t[0].isalpha():
            u = t.upper()
            if u in RESERVED:
                t = RESERVED[u]
            elif u in STANDARD and u not in own:
                t = STANDARD[u]
        out.append(t)
    return ''.join(out)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit('usage: thai_twin.py SOURCE > TWIN')
    with open(sys.argv[1], 'rb') as f:
        source = f.read().decode('latin-1')
    # The source's own bytes (TIS-620 letters in strings) pass through unchanged.
    out = twin(source)
    sys.stdout.buffer.write(''.join(c if ord(c) < 256 else c.encode('tis-620').decode('latin-1')
                                    for c in out).encode('latin-1'))
