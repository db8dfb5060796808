// The front end's texts. Formats of one message take their values in the
// same order in both languages.
#include "texts.h"

// Holds the front end's own wording in Thai and English and finds it by TEXT_ID. Other code passes
// an id and a language to own_text, which searches the constant table own_texts and returns one
// column of the row. Some entries are plain text and others are printf formats, to be filled in by
// the caller after the lookup. Nothing here changes at run time, so calls may come in any order.
struct OWN_TEXT {
  // The key of the search. Give each id a single row: with two rows for one id, the earlier would
  // be found and the later never used.
  TEXT_ID id;
  // Thai wording in UTF-8, like the other text that for_terminal receives. It may be shown on a
  // TIS-620 terminal, so keep to ASCII and Thai characters, the ones that encoding has codes for.
  // The labels are the same English words in both columns, so a message line begins alike in
  // either language.
  const char *thai;
  // The placeholders must agree in number and type with the Thai format, because the caller passes
  // the same values whichever column it gets. The compiler cannot check this where the format is
  // chosen at run time. TEXT_BAD_VALUE, for example, takes the three strings that pick hands to
  // note_fault: '--color', 'blue' and the list of words give "option '--color' does not take
  // 'blue' (one of: auto, always, never)".
  const char *english;
};

static const OWN_TEXT own_texts[] = {
    {TEXT_ERROR_LABEL, "error:", "error:"},
    {TEXT_WARNING_LABEL, "warning:", "warning:"},
    {TEXT_FATAL_LABEL, "fatal error:", "fatal error:"},
    {TEXT_NOTE_LABEL, "note:", "note:"},
    {TEXT_TRY_HELP, "ดูวิธีใช้ได้จาก 'pascal --help'", "try 'pascal --help' for more information"},
    {TEXT_NO_SOURCE, "ไม่ได้ระบุแฟ้มต้นฉบับ", "no source file given"},
    {TEXT_EXTRA_SOURCE, "แปลได้ครั้งละหนึ่งแฟ้มต้นฉบับ: '%s' เกินมา",
                           "only one source file can be compiled: '%s' is one too many"},
    {TEXT_UNKNOWN_OPTION, "ไม่รู้จักตัวเลือก '%s'", "unknown option '%s'"},
    {TEXT_NEEDS_VALUE, "ตัวเลือก '%s' ต้องมีค่า", "option '%s' needs a value"},
    {TEXT_BAD_VALUE, "ตัวเลือก '%s' รับค่า '%s' ไม่ได้ (ใช้ได้: %s)",
                        "option '%s' does not take '%s' (one of: %s)"},
    {TEXT_TWO_LISTINGS, "ใช้ -l พร้อมกับ -s ไม่ได้", "-l and -s cannot be used together"},
    {TEXT_RUN_TRACE, "การแสดงโทเค็น (-l) ไม่สร้างโปรแกรมให้ทำงาน",
                        "a token listing (-l) makes no program to run"},
    {TEXT_CANNOT_READ, "อ่านแฟ้ม '%s' ไม่ได้: %s", "cannot read '%s': %s"},
    {TEXT_NOT_TEXT, "แฟ้มต้นฉบับไม่ใช่ข้อความ UTF-8 หรือ TIS-620 (ไบต์ 0x%02X)",
                       "the source is not UTF-8 or TIS-620 text (byte 0x%02X)"},
    {TEXT_NO_TIS620_CODE, "อักขระ U+%04X ไม่มีรหัสใน TIS-620",
                             "the character U+%04X has no TIS-620 code"},
    {TEXT_READ_AS_UTF8,
     "แฟ้มนี้อ่านเป็น UTF-8 ได้ จึงไม่ได้อ่านเป็น TIS-620: ถ้าเป็น TIS-620 ให้ใช้ --source-charset=tis-620",
     "the source was read as UTF-8, which it also is; for TIS-620 use --source-charset=tis-620"},
    {TEXT_NO_TEMPORARY, "สร้างสารบบชั่วคราวไม่ได้: %s", "cannot make a temporary directory: %s"},
    {TEXT_CANNOT_WRITE, "เขียนแฟ้ม '%s' ไม่ได้: %s", "cannot write '%s': %s"},
    {TEXT_CANNOT_WRITE_OUTPUT, "เขียนออกทางข้อมูลออกมาตรฐานไม่ได้: %s", "cannot write the standard output: %s"},
    {TEXT_OVERWRITES_SOURCE, "แฟ้มผลลัพธ์ '%s' จะทับแฟ้มต้นฉบับ",
                                "the output '%s' would overwrite the source"},
    {TEXT_NO_TOOL_DIRECTORY, "หาสารบบของโปรแกรม pascal ไม่พบ: ใช้ --tool-dir",
                                "cannot find the directory of the pascal program: use --tool-dir"},
    {TEXT_CANNOT_START, "เรียกใช้ '%s' ไม่ได้: %s", "cannot run '%s': %s"},
    {TEXT_ENDED_BY_SIGNAL, "'%s' ถูกหยุดด้วยสัญญาณ %d (%s)", "'%s' was ended by signal %d (%s)"},
    {TEXT_NO_LISTING, "'%s' จบด้วยสถานะ %d โดยไม่ได้เขียนแฟ้มรายงาน",
                         "'%s' ended with status %d without writing its listing"},
    {TEXT_NO_ASSEMBLY, "'%s' ไม่พบที่ผิดแต่ไม่ได้เขียนแฟ้มภาษาแอสเซมบลี",
                          "'%s' found no errors but wrote no assembly"},
    {TEXT_EXE_WITHOUT_DOS, "--exe ใช้กับ 'pascal dos' เพื่อบอกว่าแฟ้มที่ให้เป็นโปรแกรม DOS ที่สร้างไว้แล้ว",
                              "--exe goes with 'pascal dos': it tells that the file is a DOS program already made"},
    {TEXT_TOOL_FAILED, "'%s' จบด้วยสถานะ %d", "'%s' ended with status %d"},
    {TEXT_NO_DOSBOX,
     "ไม่พบ DOSBox (ไม่มี 'dosbox' ใน PATH): ติดตั้งแพ็กเกจ dosbox ของ Debian หรือระบุโปรแกรมด้วย --dosbox",
     "DOSBox is not installed ('dosbox' is not on PATH): install the Debian package dosbox, or name the program "
     "with --dosbox"},
    {TEXT_NO_DOS_HELPER, "หาโปรแกรมช่วยฝั่ง DOS ไม่พบทั้งที่ '%s' และที่ '%s': โปรแกรมนี้สร้างและติดตั้งมาพร้อมกับ pascal",
                            "cannot find the DOS helper at '%s' or at '%s': it is built and installed with pascal"},
    {TEXT_BAD_DOS_ARGUMENT,
     "ส่งอาร์กิวเมนต์ '%s' ให้โปรแกรม DOS ไม่ได้: บรรทัดคำสั่งของ DOS รับอักขระควบคุมและ < > | %% ไม่ได้",
     "the argument '%s' cannot go to a DOS program: a DOS command line takes no control characters and no < > | %%"},
    {TEXT_DOS_LINE_TOO_LONG, "อาร์กิวเมนต์ของโปรแกรมยาว %d อักขระ แต่บรรทัดคำสั่งของ DOS รับได้เพียง %d อักขระ",
                                "the program's arguments take %d characters; a DOS command line has room for %d"},
    {TEXT_DOS_FOLDER, "DOSBox เมานต์สารบบ '%s' ไม่ได้ เพราะชื่อของสารบบมีเครื่องหมายอัญประกาศหรือขึ้นบรรทัดใหม่",
                         "DOSBox cannot mount the directory '%s': its name has a double quote or a line end"},
    {TEXT_NO_CURRENT_DIRECTORY, "หาสารบบปัจจุบันไม่พบ: %s", "cannot find the current directory: %s"},
    {TEXT_INPUT_TO_END, "ข้อมูลเข้าของโปรแกรมจะถูกอ่านจนจบก่อน DOSBox เริ่มทำงาน: พิมพ์ Ctrl-D เมื่อจบข้อมูล",
                           "the program's input is read to its end before DOSBox starts: end it with Ctrl-D"},
    {TEXT_DOSBOX_UNFINISHED, "DOSBox จบ (สถานะ %d) ก่อนที่โปรแกรมจะทำงานจนจบ",
                                "DOSBox ended (status %d) before the program had run to its end"},
    {TEXT_DOS_NOT_STARTED, "DOS เรียกใช้โปรแกรม '%s' ไม่ได้", "DOS could not start the program '%s'"},
    {TEXT_NOT_DOS_PROGRAM, "'%s' ไม่ใช่โปรแกรม DOS (แฟ้ม .EXE ขึ้นต้นด้วย MZ)",
                          "'%s' is not a DOS program (an .EXE begins with MZ)"},
    {TEXT_X_WITHOUT_DEBUG, "-x ใช้กับ 'pascal debug': แฟ้มที่ให้เป็นคำสั่งของตัวแก้จุดบกพร่อง",
                              "-x goes with 'pascal debug': it names a file of debugger commands"},
    {TEXT_DAP_SOURCE, "'pascal dap' ไม่รับแฟ้มต้นฉบับ ('%s'): โปรแกรมแก้ไขข้อความบอกแฟ้มมาในคำขอ launch",
                         "'pascal dap' takes no source file ('%s'): the editor names it in its launch request"},
    {TEXT_NO_SYMBOLS, "แฟ้มรายงานของคอมไพเลอร์ไม่มีตารางสัญลักษณ์ ตัวแก้จุดบกพร่องจึงทำงานไม่ได้",
                         "the compiler's listing holds no symbol tables, which the debugger needs"},
    {TEXT_BAD_DEBUG_ARGUMENT, "หลัง -- ของ 'pascal debug' ใช้ได้เพียง --seed=N และ --steps=N: '%s' ใช้ไม่ได้",
                                 "after -- 'pascal debug' takes only --seed=N and --steps=N, not '%s'"},
    {TEXT_LOADER_REFUSED, "run86 รับภาษาแอสเซมบลีที่คอมไพเลอร์เขียนไม่ได้ (บรรทัด %u): %s",
                             "run86 refused the compiler's assembly (line %u): %s"},
    {TEXT_NO_DAP, "pascal นี้สร้างโดยไม่มีคลังโปรแกรม JSON (nlohmann-json3-dev) จึงใช้ 'pascal dap' ไม่ได้",
                     "this pascal was built without the JSON library (nlohmann-json3-dev): 'pascal dap' is not there"},
    {TEXT_COMPILE_TIME, "แปลเสร็จใน %.1f มิลลิวินาที", "compiled in %.1f ms"},
    {TEXT_RUN_STATS, "ทำงาน %s คำสั่งใน %.3f วินาที", "ran %s instructions in %.3f s"},
    {TEXT_VERSION, "pascal 1.0 (ส่วนหน้าของคอมไพเลอร์ภาษาOmbrikปาสกาล)",
                      "pascal 1.0 (front end of the Ombrik Pascal compiler)"},
    {TEXT_HELP, "วิธีใช้: pascal [ตัวเลือก] แฟ้ม.pas\n"
         "        pascal run [ตัวเลือก] แฟ้ม.pas [-- ตัวเลือกของ run86]\n"
         "        pascal build [ตัวเลือก] แฟ้ม.pas\n"
         "        pascal exe [ตัวเลือก] แฟ้ม.pas [-o โปรแกรม.EXE]\n"
         "        pascal dos [ตัวเลือก] แฟ้ม.pas [-- อาร์กิวเมนต์]\n"
         "        pascal dos [ตัวเลือก] --exe โปรแกรม.EXE [-- อาร์กิวเมนต์]\n"
         "        pascal debug [ตัวเลือก] แฟ้ม.pas [-- ตัวเลือกของ run86]\n"
         "        pascal dap [ตัวเลือก]\n"
         "        pascal lsp [--english | --thai]\n"
         "\n"
         "แปลแฟ้ม.pas ด้วยคอมไพเลอร์ pascal-en (หรือ pascal-th ฉบับภาษาไทย) เป็นแฟ้ม.asm\n"
         "คำสั่ง run แปลแล้วให้ run86 ทำงานตามโปรแกรมต่อ: INPUT อ่านจากข้อมูลเข้ามาตรฐาน\n"
         "OUTPUT เขียนออกข้อมูลออกมาตรฐาน แฟ้มต้นฉบับเป็น UTF-8 หรือ TIS-620 ก็ได้\n"
         "คำสั่ง build แปลแล้วให้ run86 แปลโปรแกรมเป็นภาษา C และสร้างเป็นโปรแกรมของ Linux\n"
         "ด้วยคอมไพเลอร์ภาษา C ของระบบ (run86 -o)\n"
         "คำสั่ง exe แปลแล้วให้ asm86 สร้างโปรแกรม DOS (แฟ้ม.exe) คำสั่ง dos แปลและสร้างแล้ว\n"
         "ให้โปรแกรมทำงานใน DOSBox โดยไม่เปิดหน้าต่าง: ข้อมูลเข้ามาตรฐานถูกอ่านจนจบก่อน\n"
         "ข้อมูลออกและที่ผิดของโปรแกรมแยกกันออกทางข้อมูลออกมาตรฐานและทางแสดงข้อผิดพลาด\n"
         "มาตรฐาน และสถานะเมื่อจบคือของโปรแกรม สารบบปัจจุบันเป็นไดรฟ์ C: ของโปรแกรม\n"
         "คำสั่ง debug แปลแล้วให้โปรแกรมทำงานภายใต้ตัวแก้จุดบกพร่อง ซึ่งรับคำสั่งจากจอ\n"
         "(หรือจากแฟ้มด้วย -x; คำสั่ง help แสดงรายการคำสั่ง) โปรแกรมอ่านข้อมูลเข้ามาตรฐาน\n"
         "ของ pascal: บนจอให้พิมพ์ข้อมูลเมื่อโปรแกรมรอ คำสั่ง dap สื่อสารด้วย Debug Adapter\n"
         "Protocol ทางข้อมูลเข้าและข้อมูลออกมาตรฐาน สำหรับโปรแกรมแก้ไขข้อความ คำสั่ง lsp\n"
         "เป็นเซิร์ฟเวอร์ของ Language Server Protocol ทางเดียวกัน สำหรับโปรแกรมแก้ไขข้อความ\n"
         "\n"
         "ตัวเลือก:\n"
         "  --english, --thai      ฉบับของคอมไพเลอร์ (ถ้าไม่ระบุใช้ฉบับภาษาอังกฤษ)\n"
         "  --edition=ฉบับ         english (en) หรือ thai (th)\n"
         "  -o แฟ้ม                 แฟ้มภาษาแอสเซมบลี (ถ้าไม่ระบุ: ชื่อแฟ้มต้นฉบับเปลี่ยนเป็น .asm\n"
         "                         ในสารบบปัจจุบัน); กับ run จะเก็บแฟ้มนี้ไว้; กับ exe และ dos\n"
         "                         เป็นโปรแกรม DOS (ถ้าไม่ระบุ: ชื่อ.exe) และ dos จะเก็บไว้;\n"
         "                         กับ build เป็นแฟ้มโปรแกรม (ถ้าไม่ระบุ: ชื่อแฟ้มต้นฉบับ\n"
         "                         ไม่มี .pas)\n"
         "  --native               กับ run: ให้โปรแกรมที่แปลเป็นภาษา C ทำงาน (run86 --native)\n"
         "  -k, --keep             เก็บแฟ้มระหว่างทางไว้ข้างแฟ้มภาษาแอสเซมบลี: ชื่อ.lst\n"
         "                         (แฟ้มรายงานของคอมไพเลอร์ เป็น TIS-620), ชื่อ.tis620.pas\n"
         "                         (ต้นฉบับที่เปลี่ยนรหัสแล้ว) และกับ run ชื่อ.asm\n"
         "  -l                     แสดงโทเค็นทุกตัวของต้นฉบับทางข้อมูลออกมาตรฐาน (ไม่แปล)\n"
         "  -s                     แสดงตารางสัญลักษณ์ทางข้อมูลออกมาตรฐานด้วย\n"
         "  --no-check             แปลโดยไม่มีการตรวจขณะทำงาน (ปกติแปลด้วย -r: ตรวจดัชนี\n"
         "                         ช่วงย่อย ตัวชี้ การล้นของจำนวนเต็ม และ CASE ที่ไม่มีป้าย)\n"
         "  --color=เมื่อใด          ข้อความมีสี: auto (เมื่อเป็นจอ), always, never\n"
         "  --charset=รหัส          รหัสอักขระของจอ: auto (UTF-8 เมื่อ locale เป็น UTF-8\n"
         "                         นอกนั้น raw), utf-8, raw (ไบต์ TIS-620 ตามเดิม)\n"
         "  --raw                  เหมือน --charset=raw\n"
         "  --source-charset=รหัส   รหัสของต้นฉบับ: auto (ตรวจเอง), utf-8, tis-620\n"
         "  --tool-dir=สารบบ        หา pascal-en, pascal-th และ run86 ในสารบบนี้\n"
         "  --compiler=โปรแกรม      คอมไพเลอร์ที่จะเรียกใช้ (ชื่อแฟ้มพร้อมทาง)\n"
         "  --run86=โปรแกรม         run86 ที่จะเรียกใช้ (ชื่อแฟ้มพร้อมทาง)\n"
         "  --asm86=โปรแกรม         asm86 ที่จะเรียกใช้ (ชื่อแฟ้มพร้อมทาง)\n"
         "  --dosbox=โปรแกรม        DOSBox ที่จะเรียกใช้ (ถ้าไม่ระบุ: dosbox ใน PATH)\n"
         "  --dos-temp=สารบบ        TEMP ของโปรแกรม DOS (ถ้าไม่ระบุ: D:\\ สารบบชั่วคราวของ pascal)\n"
         "  --exe                  กับ dos: แฟ้มที่ให้เป็นโปรแกรม DOS ที่สร้างไว้แล้ว\n"
         "  -x แฟ้ม                 กับ debug: อ่านคำสั่งของตัวแก้จุดบกพร่องจากแฟ้มนี้\n"
         "  -v, --verbose          แสดงคำนำและจำนวนบรรทัดของคอมไพเลอร์ เวลาที่ใช้แปล\n"
         "                         และกับ run จำนวนคำสั่งและเวลาที่โปรแกรมทำงาน\n"
         "  --steps=N              กับ run: หยุดโปรแกรมเมื่อทำงานครบ N ขั้น (ถ้าไม่ระบุ: ไม่จำกัด)\n"
         "  -h, --help             ข้อความนี้\n"
         "  --version              รุ่นของโปรแกรม\n"
         "อาร์กิวเมนต์หลัง -- ของ pascal run ส่งให้ run86 เช่น --steps N, --seed=N, --trace\n"
         "ของ pascal debug ใช้ได้ --seed=N และ --steps=N\n"
         "ของ pascal dos เป็นบรรทัดคำสั่งของโปรแกรม DOS\n"
         "\n"
         "คอมไพเลอร์และ run86 อยู่ในสารบบเดียวกับโปรแกรม pascal (ตาม /proc/self/exe\n"
         "หรือตามทางในชื่อคำสั่ง) เว้นแต่ระบุ --tool-dir, --compiler หรือ --run86\n"
         "ไม่ค้นหาใน PATH\n"
         "\n"
         "ข้อความแจ้งที่ผิดอยู่ในรูป แฟ้ม:บรรทัด:สดมภ์: error: ข้อความ พร้อมบรรทัดต้นฉบับ\n"
         "และเครื่องหมาย ^ ใต้สดมภ์ สดมภ์นับอย่างคอมไพเลอร์: อักขระละหนึ่ง\n"
         "แท็บเลื่อนไปที่พหุคูณของ 8\n"         "ที่ผิดขณะทำงานอยู่ในรูป แฟ้ม:บรรทัด: error: ข้อความ (ที่ผิดขณะทำงาน N) พร้อมบรรทัดต้นฉบับ\n"
         "\n"
         "สถานะเมื่อจบ:\n"
         "  0        แปลได้ไม่มีที่ผิด (กับ run: โปรแกรมจบด้วย 0)\n"
         "  1-100    สถานะของคอมไพเลอร์: จำนวนที่ผิด; 1 ด้วยหลัง -l, 2 ด้วยเมื่อผิดเกิน 100 ที่,\n"
         "           ผิดร้ายแรงหมายเลข n ได้ n+1\n"
         "  อื่น ๆ     กับ run: สถานะของ run86 (ของโปรแกรม หรือที่ผิดขณะทำงาน 100-210);\n"
         "           กับ dos: สถานะของโปรแกรมใน DOS\n"
         "  111      บรรทัดคำสั่งผิด\n"
         "  112      อ่านแฟ้มต้นฉบับไม่ได้ (กับ --exe: อ่านโปรแกรม DOS ไม่ได้\n"
         "           หรือแฟ้มนั้นไม่ใช่โปรแกรม DOS)\n"
         "  113      ต้นฉบับไม่ใช่ข้อความ UTF-8 หรือ TIS-620 หรือมีอักขระที่ไม่มีรหัสใน TIS-620\n"
         "  114      เรียกใช้คอมไพเลอร์, run86, asm86 หรือ DOSBox ไม่ได้ หรือโปรแกรมนั้นล้มเหลว\n"
         "  115      เขียนแฟ้มชั่วคราว แฟ้มผลลัพธ์ หรือข้อมูลออกมาตรฐานไม่ได้\n"
         "  128+N    ส่วนหน้า คอมไพเลอร์ หรือโปรแกรมที่เรียกใช้ถูกหยุดด้วยสัญญาณ N\n",
         "usage: pascal [options] FILE.pas\n"
         "       pascal run [options] FILE.pas [-- run86 options]\n"
         "       pascal build [options] FILE.pas\n"
         "       pascal exe [options] FILE.pas [-o PROG.EXE]\n"
         "       pascal dos [options] FILE.pas [-- ARGUMENTS]\n"
         "       pascal dos [options] --exe PROG.EXE [-- ARGUMENTS]\n"
         "       pascal debug [options] FILE.pas [-- run86 options]\n"
         "       pascal dap [options]\n"
         "       pascal lsp [--english | --thai]\n"
         "\n"
         "Compiles FILE.pas with the compiler pascal-en (pascal-th for the Thai\n"
         "edition) into FILE.asm; \"run\" then runs the program with run86, INPUT\n"
         "being the standard input and OUTPUT the standard output. The source may\n"
         "be UTF-8 or TIS-620. \"build\" has run86 translate the program into C and\n"
         "build a Linux executable of it with the system's C compiler (run86 -o).\n"
         "\"exe\" compiles and assembles FILE.pas with asm86 into the DOS program\n"
         "FILE.exe; \"dos\" runs the program under DOSBox with\n"
         "no window: the standard input is read to its end first, the program's\n"
         "output and errors come on the standard output and standard error, kept\n"
         "apart, and its exit status is pascal's. The current directory is the\n"
         "program's drive C:. \"debug\" compiles FILE.pas and runs it under the\n"
         "debugger, which reads its commands from the terminal (or from FILE with\n"
         "-x FILE; \"help\" lists them); the program reads pascal's standard input:\n"
         "on a terminal, type its input when it waits for it. \"dap\" speaks the\n"
         "Debug Adapter Protocol on the standard input and output, for editors;\n"
         "\"lsp\" is a Language Server Protocol server there, for editors too.\n"
         "\n"
         "Options:\n"
         "  --english, --thai     the compiler's edition (English unless told)\n"
         "  --edition=EDITION     english (en) or thai (th)\n"
         "  -o FILE               the assembly file (default: the source's name with\n"
         "                        .asm, in the current directory); \"run\" keeps it there;\n"
         "                        with \"exe\" and \"dos\" the DOS program (default:\n"
         "                        NAME.exe), which \"dos\" then keeps; with \"build\"\n"
         "                        the executable (default: the source's name without\n"
         "                        .pas)\n"
         "  --native              with \"run\": run the program translated into C\n"
         "                        (run86 --native)\n"
         "  -k, --keep            keep the intermediate files beside the assembly file:\n"
         "                        NAME.lst (the compiler's listing, TIS-620),\n"
         "                        NAME.tis620.pas (the converted source), and with\n"
         "                        \"run\" NAME.asm\n"
         "  -l                    list every token of the source on the standard\n"
         "                        output (nothing is compiled)\n"
         "  -s                    list the symbol tables on the standard output too\n"
         "  --no-check            compile without the run-time checks (by default the\n"
         "                        compiler's -r: indexes, subranges, pointers, integer\n"
         "                        overflow, CASE without a label)\n"
         "  --color=WHEN          colour the messages: auto (on a terminal), always,\n"
         "                        never\n"
         "  --charset=CHARSET     the terminal's encoding: auto (UTF-8 under a UTF-8\n"
         "                        locale, raw otherwise), utf-8, raw (TIS-620 bytes as\n"
         "                        they are)\n"
         "  --raw                 the same as --charset=raw\n"
         "  --source-charset=CS   the source's encoding: auto (detected), utf-8, tis-620\n"
         "  --tool-dir=DIR        find pascal-en, pascal-th and run86 in DIR\n"
         "  --compiler=PROGRAM    the compiler to run (a path)\n"
         "  --run86=PROGRAM       the run86 to run (a path)\n"
         "  --asm86=PROGRAM       the asm86 to run (a path)\n"
         "  --dosbox=PROGRAM      the DOSBox to run (default: dosbox on PATH)\n"
         "  --dos-temp=DIR        the DOS program's TEMP (default: D:\\, pascal's own folder)\n"
         "  --exe                 with \"dos\": the file is a DOS program already made\n"
         "  -x FILE               with \"debug\": read the debugger's commands from FILE\n"
         "  -v, --verbose         show the compiler's banner and line count, the compile\n"
         "                        time and, with \"run\", the instructions run and the time\n"
         "  --steps=N             with \"run\": stop the program after N steps (default:\n"
         "                        no limit; Ctrl-C ends a run)\n"
         "  -h, --help            this text\n"
         "  --version             the version\n"
         "Arguments after \"--\" of \"pascal run\" go to run86, for example --steps N,\n"
         "--seed=N, --trace; those of \"pascal dos\" are the DOS program's command line;\n"
         "\"pascal debug\" takes --seed=N and --steps=N there.\n"
         "\n"
         "The compiler and run86 are taken from the directory of the pascal program\n"
         "(from /proc/self/exe, else the directory part of the command's name) unless\n"
         "--tool-dir, --compiler or --run86 says otherwise; PATH is not searched.\n"
         "\n"
         "Messages read FILE:LINE:COLUMN: error: TEXT, followed by the source line\n"
         "and a caret under the column. Columns are counted as the compiler counts\n"
         "them: one a character, a tab moving to the next multiple of 8.\n"         "A run-time error reads FILE:LINE: error: TEXT (run-time error N), followed\n"
         "by the source line.\n"
         "\n"
         "Exit status:\n"
         "  0        compiled without errors (with \"run\": the program ended with 0)\n"
         "  1-100    the compiler's status: its number of errors; 1 also after -l,\n"
         "           2 also after more than 100 errors, fatal error n gives n+1\n"
         "  other    with \"run\": run86's status (the program's own, or a run-time\n"
         "           error 100-210); with \"dos\": the DOS program's status\n"
         "  111      bad command line\n"
         "  112      the source cannot be read (with --exe: the DOS program cannot\n"
         "           be read, or is not one)\n"
         "  113      the source is not UTF-8 or TIS-620 text, or has a character\n"
         "           without a TIS-620 code\n"
         "  114      the compiler, run86, asm86 or DOSBox cannot be run, or failed\n"
         "  115      a temporary file, an output file or the standard output\n"
         "           cannot be written\n"
         "  128+N    the front end, the compiler or the tool it ran was ended by\n"
         "           signal N\n"},
};

// Stops the build when a text is added to the enum without a row here, or a row without an id.
// Only the numbers are compared, so when replacing a row check that its id is the intended one.
static_assert(sizeof own_texts / sizeof own_texts[0] == TEXT_COUNT, "one row for every text");

// The result points to a string literal: it stays valid for the whole run, and the caller must not
// change or free it. Language and encoding are separate choices. This function settles only the
// language, and kind_label, for one, passes the result on through for_terminal, so Thai wording
// can still be written as TIS-620 bytes.
const char *own_text(TEXT_ID id, bool thai) {
  // Searching by id instead of indexing leaves the rows free to stand in another order than the
  // enum. The table is short and a lookup is made per message or label, so a plain scan is enough.
  // TEXT_NO_SOURCE with thai false stops at its row and gives "no source file given".
  for (const OWN_TEXT &row : own_texts)
    if (row.id == id) return thai ? row.thai : row.english;
  // Reached only for an id that has no row. An empty string rather than null lets callers build a
  // std::string or string_view from the result without a test, as kind_label does.
  return "";
}
