#!/usr/bin/env python3
"""A Debug Adapter Protocol client that runs one session of "pascal dap"
over pipes and checks every response and event it gets: initialize,
launch (the program compiled), breakpoints (one on a line with a
statement, one on a line without), configuration done and the stop at
the breakpoint, threads, the stack trace, the scopes, the variables and
the parts of a record, evaluate, setVariable, next, step in, step out,
continue with the program's output, its end, and disconnect; then a
program that runs for ever, paused.

usage: dap_test.py <directory of pascal>
"""
import json
import os
import subprocess
import sys
import tempfile
import time

PROGRAM = """program nest(output);
type point = record x, y: integer end;
var g: integer;
    p: point;
procedure outer(n: integer; var m: integer);
var loc: integer;
  function inner(k: integer): integer;
  var q: point;
  begin
    q.x := k;
    q.y := n;
    inner := q.x + q.y + loc
  end;
begin
  loc := 5;
  m := inner(n) + 1
end;
begin
  g := 1;
  p.x := 7;
  outer(3, g);
  writeln(g);
  writeln('end')
end.
"""


class CLIENT:
    def __init__(self, argv, cwd):
        self.process = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.seq = 0
        self.last_seq = 0
        self.failures = []

    def request(self, command, **arguments):
        self.seq += 1
        message = {"seq": self.seq, "type": "request", "command": command, "arguments": arguments}
        body = json.dumps(message).encode()
        self.process.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.process.stdin.flush()
        return self.seq

    def receive(self):
        length = None
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise EOFError("the adapter ended its output")
            if line == b"\r\n":
                break
            name, _, value = line.decode().partition(":")
            if name.lower() == "content-length":
                length = int(value)
        message = json.loads(self.process.stdout.read(length))
        if message["seq"] <= self.last_seq:
            self.failures.append("seq %d after %d" % (message["seq"], self.last_seq))
        self.last_seq = message["seq"]
        return message

    def check(self, what, got, want):
        if got != want:
            self.failures.append("%s:\n  expected %s\n  got      %s" % (what, json.dumps(want), json.dumps(got)))

    def response(self, request_seq, command, body, success=True):
        m = self.receive()
        self.check(command + " response", {k: m.get(k) for k in ("type", "request_seq", "command", "success")},
                   {"type": "response", "request_seq": request_seq, "command": command, "success": success})
        if success:
            self.check(command + " body", m.get("body"), body)
        else:
            self.check(command + " message", m.get("message"), body)
        return m

    def event(self, name, body):
        m = self.receive()
        self.check(name + " event", (m.get("type"), m.get("event"), m.get("body")), ("event", name, body))
        return m


def check_inner(c, where, line, k, qx):
    """The frames, scopes and locals of the stop in INNER at `line`."""
    r = c.request("stackTrace", threadId=1, startFrame=0, levels=20)
    c.response(r, "stackTrace", {"stackFrames": [
        {"id": 1, "name": "INNER", "source": where, "line": line, "column": 1},
        {"id": 2, "name": "OUTER", "source": where, "line": 16, "column": 1},
        {"id": 3, "name": "NEST", "source": where, "line": 21, "column": 1}], "totalFrames": 3})
    r = c.request("scopes", frameId=1)
    c.response(r, "scopes", {"scopes": [
        {"name": "Locals", "variablesReference": 1, "expensive": False},
        {"name": "Globals", "variablesReference": 2, "expensive": False}]})
    r = c.request("variables", variablesReference=1)
    c.response(r, "variables", {"variables": [
        {"name": "K", "value": k, "type": "INTEGER", "variablesReference": 0},
        {"name": "Q", "value": "(X: %s; Y: 0)" % qx, "type": "POINT", "variablesReference": 3}]})


CAPABILITIES = {"supportsConfigurationDoneRequest": True, "supportsEvaluateForHovers": True,
                "supportsTerminateRequest": True, "supportTerminateDebuggee": True, "supportsSetVariable": True,
                "exceptionBreakpointFilters": []}

SPIN = """program spin(output);
var i: integer;
begin
  i := 0;
  while true do
    i := (i + 1) mod 100
end.
"""


def pause_session(pascal, work, failures):
    """A program that runs for ever is paused, looked at and ended."""
    source = os.path.join(work, "spin.pas")
    with open(source, "w") as f:
        f.write(SPIN)
    c = CLIENT([pascal, "dap"], work)
    r = c.request("initialize", adapterID="pascal")
    c.response(r, "initialize", CAPABILITIES)
    r = c.request("launch", program=source, stopOnEntry=False)
    c.response(r, "launch", {})
    c.event("initialized", {})
    r = c.request("configurationDone")
    c.response(r, "configurationDone", {})
    time.sleep(0.3)
    r = c.request("threads")  # answered while the program runs
    c.response(r, "threads", {"threads": [{"id": 1, "name": "program"}]})
    r = c.request("pause", threadId=1)
    c.response(r, "pause", {})
    c.event("stopped", {"reason": "pause", "threadId": 1, "allThreadsStopped": True})
    r = c.request("evaluate", expression="(i >= 0) and (i < 100)", frameId=1)
    c.response(r, "evaluate", {"result": "TRUE", "variablesReference": 0})
    r = c.request("disconnect")
    c.response(r, "disconnect", {})
    c.process.stdin.close()
    c.check("exit status", c.process.wait(timeout=30), 0)
    failures += c.failures


def main():
    pascal = os.path.abspath(os.path.join(sys.argv[1], "pascal"))
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "nest.pas")
        with open(source, "w") as f:
            f.write(PROGRAM)
        path = os.path.realpath(source)
        where = {"name": "nest.pas", "path": path}
        c = CLIENT([pascal, "dap"], work)

        r = c.request("initialize", adapterID="pascal", linesStartAt1=True, columnsStartAt1=True)
        c.response(r, "initialize", CAPABILITIES)
        r = c.request("launch", program=source)
        c.response(r, "launch", {})
        c.event("initialized", {})
        r = c.request("setBreakpoints", source={"path": source}, breakpoints=[{"line": 10}, {"line": 2}, {"line": 90}])
        c.response(r, "setBreakpoints", {"breakpoints": [
            {"id": 1, "verified": True, "line": 10, "source": where},
            {"id": 2, "verified": True, "line": 10, "source": where},
            {"verified": False, "line": 90, "message": "no statement at or after this line"}]})
        r = c.request("setBreakpoints", source={"path": source}, breakpoints=[{"line": 10}])
        c.response(r, "setBreakpoints", {"breakpoints": [{"id": 3, "verified": True, "line": 10, "source": where}]})
        r = c.request("setExceptionBreakpoints", filters=[])
        c.response(r, "setExceptionBreakpoints", {"breakpoints": []})
        r = c.request("configurationDone")
        c.response(r, "configurationDone", {})
        c.event("stopped", {"reason": "breakpoint", "threadId": 1, "allThreadsStopped": True, "hitBreakpointIds": [3]})

        r = c.request("threads")
        c.response(r, "threads", {"threads": [{"id": 1, "name": "program"}]})
        check_inner(c, where, 10, "3", "0")
        r = c.request("variables", variablesReference=2)
        c.response(r, "variables", {"variables": [
            {"name": "G", "value": "1", "type": "INTEGER", "variablesReference": 0},
            {"name": "P", "value": "(X: 7; Y: 0)", "type": "POINT", "variablesReference": 4}]})
        r = c.request("variables", variablesReference=4)
        c.response(r, "variables", {"variables": [
            {"name": "X", "value": "7", "type": "INTEGER", "variablesReference": 0},
            {"name": "Y", "value": "0", "type": "INTEGER", "variablesReference": 0}]})
        r = c.request("evaluate", expression="n + loc", frameId=1, context="watch")
        c.response(r, "evaluate", {"result": "8", "variablesReference": 0})
        r = c.request("evaluate", expression="nosuch", frameId=1, context="hover")
        c.response(r, "evaluate", "no symbol NOSUCH here", success=False)
        r = c.request("setVariable", variablesReference=1, name="K", value="10")
        c.response(r, "setVariable", {"value": "10"})

        r = c.request("next", threadId=1)
        c.response(r, "next", {})
        c.event("stopped", {"reason": "step", "threadId": 1, "allThreadsStopped": True})
        check_inner(c, where, 11, "10", "10")
        r = c.request("stepOut", threadId=1)
        c.response(r, "stepOut", {})
        c.event("stopped", {"reason": "step", "threadId": 1, "allThreadsStopped": True})
        r = c.request("evaluate", expression="inner", frameId=1)
        c.response(r, "evaluate", "INNER is a routine; the debugger does not call routines", success=False)
        r = c.request("stackTrace", threadId=1)
        c.response(r, "stackTrace", {"stackFrames": [
            {"id": 1, "name": "OUTER", "source": where, "line": 16, "column": 1},
            {"id": 2, "name": "NEST", "source": where, "line": 21, "column": 1}], "totalFrames": 2})
        r = c.request("next", threadId=1)
        c.response(r, "next", {})
        c.event("stopped", {"reason": "step", "threadId": 1, "allThreadsStopped": True})
        r = c.request("stackTrace", threadId=1)
        c.response(r, "stackTrace", {"stackFrames": [
            {"id": 1, "name": "NEST", "source": where, "line": 22, "column": 1}], "totalFrames": 1})
        r = c.request("evaluate", expression="g", frameId=1)
        c.response(r, "evaluate", {"result": "19", "variablesReference": 0})
        r = c.request("stepIn", threadId=1)
        c.response(r, "stepIn", {})
        c.event("output", {"category": "stdout", "output": "     19\n"})
        c.event("stopped", {"reason": "step", "threadId": 1, "allThreadsStopped": True})
        r = c.request("continue", threadId=1)
        c.response(r, "continue", {"allThreadsContinued": True})
        c.event("output", {"category": "stdout", "output": "end\n"})
        c.event("exited", {"exitCode": 0})
        c.event("terminated", {})
        r = c.request("stackTrace", threadId=1)
        c.response(r, "stackTrace", "the program is not running", success=False)
        r = c.request("disconnect", restart=False)
        c.response(r, "disconnect", {})
        c.process.stdin.close()
        status = c.process.wait(timeout=30)
        c.check("exit status", status, 0)
        pause_session(pascal, work, c.failures)
        for failure in c.failures:
            print("FAIL " + failure)
        print("%d passed, %d failed" % (1 if not c.failures else 0, 1 if c.failures else 0))
        return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
