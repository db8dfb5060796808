// The debugger's run loop and frames. Every slot has marks: a breakpoint
// is there, a statement begins there, a finishing routine returns there. The
// loop looks at the marks the resume asked for before each instruction, so
// that a program runs between breakpoints at a good part of its normal
// speed; only while variables are watched does it compare them after every
// instruction.
#include "debugger.h"

#include <algorithm>
#include <exception>

#include "run.h"
#include "status.h"

volatile std::sig_atomic_t DEBUGGER::stop_requested_ = 0;

namespace {

// Instructions run between two looks at a request to stop.
constexpr int CHUNK = 1 << 14;
// A line breakpoint on a line without statements goes to the next line that
// has one, up to this many lines on.
constexpr uint32_t LINES_AHEAD = 20;
constexpr uint32_t NO_SLOT = 0xFFFFFFFF;

}  // namespace

// What ends a resume, worked out before it runs.
struct DEBUGGER::CONDITION {
  RESUME_MODE mode = RESUME_CONTINUE;
  uint8_t mask = MARK_BREAK;
  uint16_t bp = 0;        // the selected frame's
  uint32_t line = 0;      // its line, or the line asked for by until
  uint32_t start = 0;     // the slot the resume starts from, until its instruction has run
};

DEBUGGER::DEBUGGER(const PROGRAM& program, const DEBUG_INFO& info)
    : program_(program), info_(info), marks_(CODE_SLOTS, 0) {
  for (uint32_t slot = 0; slot < info.statement_line.size() && slot < CODE_SLOTS; slot++)
    if (info.statement_line[slot]) marks_[slot] |= MARK_STATEMENT;
}

DEBUGGER::~DEBUGGER() { end_run(); }

void DEBUGGER::request_stop() { stop_requested_ = 1; }

void DEBUGGER::start(const RUN_SETUP& setup) {
  end_run();
  RUNTIME_OPTIONS options;
  options.input = setup.input;
  options.output = setup.output;
  options.seed = setup.seed;
  runtime_.reset(new RUNTIME(options));
  machine_.reset(new MACHINE);
  start_machine(*machine_, program_, *runtime_);
  live_ = true;
  failed_ = false;
  steps_ = 0;
  step_limit_ = setup.step_limit;
  for (BREAKPOINT& b : breakpoints_) b.hits = 0;
  watches_.erase(std::remove_if(watches_.begin(), watches_.end(), [](const WATCH& w) { return w.frame_bp != 0; }),
                 watches_.end());
  refresh_watches();
}

void DEBUGGER::end_run() {
  if (runtime_) runtime_->flush();
  runtime_.reset();
  live_ = false;
}

void DEBUGGER::kill() {
  end_run();
  machine_.reset();
}

// ---- frames -------------------------------------------------------------------------

uint8_t DEBUGGER::read8(uint16_t address) const { return rd8(*machine_, uint32_t(DGROUP_SEGMENT) << 4, address); }

uint16_t DEBUGGER::read16(uint16_t address) const { return rd16(*machine_, uint32_t(DGROUP_SEGMENT) << 4, address); }

std::vector<uint8_t> DEBUGGER::read_bytes(uint16_t address, size_t size) const {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; i++) bytes[i] = read8(uint16_t(address + i));
  return bytes;
}

void DEBUGGER::write_bytes(uint16_t address, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); i++) wr8(*machine_, uint32_t(DGROUP_SEGMENT) << 4, uint16_t(address + i), bytes[i]);
}

uint16_t DEBUGGER::static_link(uint16_t bp) const { return read16(uint16_t(bp + 4)); }

// The frame pointer of the innermost frame at `slot`: before the prologue
// has made the frame and after the epilogue has taken it away, where it
// will be or was; inside the code that reaches an outer block's variable,
// which borrows bp for the walk along the static links, the one it keeps in
// si.
uint16_t DEBUGGER::frame_pointer(const DEBUG_BLOCK* block, uint32_t slot) const {
  const MACHINE& m = *machine_;
  if (slot == block->first_slot) return uint16_t(m.r[SP] - 2);
  if (slot == block->first_slot + 1) return m.r[SP];
  const std::string& text = program_.place(slot).text;
  if (text.compare(0, 3, "ret") == 0) return uint16_t(m.r[SP] - 2);
  for (uint32_t back = slot; back > block->first_slot && slot - back < 40; back--) {
    const std::string& earlier = program_.place(back - 1).text;
    if (earlier == "mov bp,si") break;
    if (earlier == "mov si,bp") return m.r[SI];
    if (info_.statement_line[back - 1]) break;
  }
  return m.r[BP];
}

std::vector<FRAME> DEBUGGER::frames() const {
  std::vector<FRAME> frames;
  if (!machine_ || !live_) return frames;
  uint32_t slot = failed_ ? failed_slot_ : machine_->ip;
  const DEBUG_BLOCK* block = info_.block_at(slot);
  if (!block) return frames;
  uint16_t bp = frame_pointer(block, slot);
  for (int depth = 0; block && depth < 10000; depth++) {
    frames.push_back({block, bp, slot, program_.place(slot).source_line});
    if (block->use == PROG_ID) break;
    uint32_t back = read16(uint16_t(bp + 2));
    bp = read16(bp);
    slot = back - 1;  // the call
    block = info_.block_at(slot);
  }
  return frames;
}

// ---- breakpoints and watches --------------------------------------------------------

void DEBUGGER::mark_breakpoints() {
  for (uint8_t& mark : marks_) mark &= uint8_t(~MARK_BREAK);
  for (const BREAKPOINT& b : breakpoints_)
    for (uint32_t slot : b.slots) marks_[slot] |= MARK_BREAK;
}

bool DEBUGGER::add_line_breakpoint(uint32_t line, BREAKPOINT& made) {
  auto found = info_.line_slots.lower_bound(line);
  if (found == info_.line_slots.end() || found->first > line + LINES_AHEAD) return false;
  made = BREAKPOINT();
  made.number = next_breakpoint_++;
  made.line = found->first;
  made.slots = found->second;
  breakpoints_.push_back(made);
  mark_breakpoints();
  return true;
}

bool DEBUGGER::add_routine_breakpoint(const std::string& name, BREAKPOINT& made) {
  made = BREAKPOINT();
  for (const DEBUG_BLOCK& block : info_.blocks)
    if (block.name == name && block.first_slot && block.body_slot < block.end_slot) {
      made.slots.push_back(block.body_slot);
      if (!made.line) made.line = info_.statement_line[block.body_slot];
    }
  if (made.slots.empty()) return false;
  made.number = next_breakpoint_++;
  made.routine = name;
  breakpoints_.push_back(made);
  mark_breakpoints();
  return true;
}

bool DEBUGGER::delete_breakpoint(int number) {
  auto it = std::find_if(breakpoints_.begin(), breakpoints_.end(), [&](const BREAKPOINT& b) { return b.number == number; });
  if (it == breakpoints_.end()) return false;
  breakpoints_.erase(it);
  mark_breakpoints();
  return true;
}

void DEBUGGER::delete_breakpoints() {
  breakpoints_.clear();
  mark_breakpoints();
}

int DEBUGGER::add_watch(WATCH watch) {
  watch.number = next_breakpoint_++;
  watch.bytes = read_bytes(watch.address, watch.size);
  watches_.push_back(watch);
  return watch.number;
}

bool DEBUGGER::delete_watch(int number) {
  auto it = std::find_if(watches_.begin(), watches_.end(), [&](const WATCH& w) { return w.number == number; });
  if (it == watches_.end()) return false;
  watches_.erase(it);
  return true;
}

void DEBUGGER::refresh_watches() {
  if (!machine_) return;
  for (WATCH& w : watches_) w.bytes = read_bytes(w.address, w.size);
}

// ---- the run loop -------------------------------------------------------------------

// At a marked slot: does the resume end here?
bool DEBUGGER::check_marks(uint32_t slot, const CONDITION& c, STOP& stop) {
  uint8_t marks = uint8_t(marks_[slot] & c.mask);
  if (marks & MARK_BREAK) {
    for (BREAKPOINT& b : breakpoints_)
      if (std::find(b.slots.begin(), b.slots.end(), slot) != b.slots.end()) {
        b.hits++;
        stop.breakpoints.push_back(b.number);
      }
    stop.reason = STOP_BREAKPOINT;
    return true;
  }
  const MACHINE& m = *machine_;
  if ((marks & MARK_RETURN) && m.r[SP] > uint16_t(c.bp + 2)) {
    stop.reason = c.mode == RESUME_FINISH ? STOP_FINISH : STOP_STEP;
    stop.returned = true;
    return true;
  }
  if (!(marks & MARK_STATEMENT)) return false;
  uint16_t bp = m.r[BP];
  uint32_t line = info_.statement_line[slot];
  bool stops = false;
  switch (c.mode) {
    case RESUME_STEP:
      stops = bp != c.bp || line != c.line;
      break;
    case RESUME_NEXT:
      stops = bp > c.bp || (bp == c.bp && line != c.line);
      break;
    case RESUME_UNTIL:
      stops = bp > c.bp || (bp == c.bp && line > c.line);
      break;
    case RESUME_UNTIL_LINE:
      stops = bp > c.bp || (bp == c.bp && line == c.line);
      break;
    case RESUME_FINISH:
      stops = bp > c.bp;  // left by a goto out of the routine
      break;
    case RESUME_CONTINUE:
      break;
  }
  if (stops) stop.reason = c.mode == RESUME_FINISH ? STOP_FINISH : STOP_STEP;
  return stops;
}

bool DEBUGGER::check_watches(STOP& stop) {
  const MACHINE& m = *machine_;
  for (size_t i = 0; i < watches_.size(); i++) {
    WATCH& w = watches_[i];
    if (w.frame_bp && m.r[SP] > uint16_t(w.frame_bp + 2)) {
      stop.reason = STOP_WATCH_SCOPE;
      stop.watch = w.number;
      watches_.erase(watches_.begin() + long(i));
      return true;
    }
    const uint8_t* now = m.mem + (uint32_t(DGROUP_SEGMENT) << 4) + w.address;
    if (uint32_t(w.address) + w.size <= 0x10000 && std::equal(w.bytes.begin(), w.bytes.end(), now)) continue;
    std::vector<uint8_t> bytes = read_bytes(w.address, w.size);
    if (bytes == w.bytes) continue;
    stop.reason = STOP_WATCH;
    stop.watch = w.number;
    stop.old_bytes = w.bytes;
    stop.new_bytes = bytes;
    w.bytes = bytes;
    return true;
  }
  return false;
}

STOP DEBUGGER::resume(RESUME_MODE mode, size_t selected_frame, uint32_t line) {
  STOP stop;
  if (!live_) return stop;
  MACHINE& m = *machine_;
  if (failed_) {  // the error ends the run
    stop.reason = STOP_EXIT;
    stop.status = failed_status_;
    stop.after_error = true;
    end_run();
    return stop;
  }
  CONDITION c;
  c.mode = mode;
  c.start = m.ip;
  std::vector<FRAME> stack = frames();
  const FRAME* frame = selected_frame < stack.size() ? &stack[selected_frame] : nullptr;
  if (frame) c.bp = frame->bp, c.line = mode == RESUME_UNTIL_LINE ? line : frame->line;
  uint32_t return_slot = 0;
  if (mode != RESUME_CONTINUE) c.mask |= MARK_STATEMENT;
  if (frame && (mode == RESUME_FINISH || mode == RESUME_UNTIL_LINE) && frame->block->use != PROG_ID) {
    return_slot = read16(uint16_t(frame->bp + 2));
    if (return_slot < CODE_SLOTS) {
      marks_[return_slot] |= MARK_RETURN;
      c.mask |= MARK_RETURN;
    }
  }
  stop_requested_ = 0;
  const INSN* code = program_.code.data();
  bool watching = !watches_.empty();
  uint32_t ip = m.ip;
  try {
    for (;;) {
      for (int n = 0; n < CHUNK; n++) {
        ip = m.ip;
        // nothing stops the resume before its first instruction
        if ((marks_[ip] & c.mask) && ip != c.start && check_marks(ip, c, stop)) break;
        const INSN& in = code[ip];
        m.ip = uint16_t(in.fn(m, in, (ip + 1) & 0xFFFF));
        c.start = NO_SLOT;  // a breakpoint where the resume began counts when it comes round again
        if (++steps_ >= step_limit_) {
          stop.reason = STOP_STEP_LIMIT;
          break;
        }
        if (watching && check_watches(stop)) break;
      }
      if (stop.reason != STOP_NONE) break;
      if (stop_requested_ || (poll_ && poll_())) {
        stop.reason = STOP_INTERRUPT;
        break;
      }
    }
    runtime_->flush();
  } catch (const PROGRAM_EXIT& e) {
    stop.reason = STOP_EXIT;
    stop.status = e.status;
    end_run();
  } catch (const RUN_ERROR& e) {
    runtime_->flush();
    stop.reason = STOP_ERROR;
    stop.status = e.status;
    stop.message = e.message;
    m.ip = uint16_t(ip);
    failed_ = true, failed_slot_ = ip, failed_status_ = e.status;
  } catch (const std::exception& e) {
    runtime_->flush();
    stop.reason = STOP_ERROR;
    stop.status = STATUS_MACHINE_FAULT;
    stop.message = e.what();
    failed_ = true, failed_slot_ = ip, failed_status_ = STATUS_MACHINE_FAULT;
  }
  if (return_slot && return_slot < CODE_SLOTS) marks_[return_slot] &= uint8_t(~MARK_RETURN);
  stop_requested_ = 0;
  return stop;
}
