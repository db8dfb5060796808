"""A small client of the Language Server Protocol for the tests: it starts
"pascal lsp", frames messages with Content-Length, and reads the server's
messages with a time limit, so that a server that hangs fails the test
instead of stopping it."""

import json
import os
import select
import subprocess
import time

ANSWER_SECONDS = 30


class ServerFault(Exception):
    pass


class Client:
    def __init__(self, pascal, arguments=(), env=None, cwd=None, stderr=None):
        self.process = subprocess.Popen([pascal, 'lsp', *arguments], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=stderr, env=env, cwd=cwd)
        self.pending = b''
        self.next_id = 0

    # Writing.
    def write_raw(self, data):
        self.process.stdin.write(data)
        self.process.stdin.flush()

    def write_body(self, body):
        self.write_raw(b'Content-Length: %d\r\n\r\n' % len(body) + body)

    def send(self, message):
        self.write_body(json.dumps(message, ensure_ascii=False).encode('utf-8'))

    def notify(self, method, params=None):
        message = {'jsonrpc': '2.0', 'method': method}
        if params is not None:
            message['params'] = params
        self.send(message)

    def request(self, method, params=None):
        """Sends a request; returns the answer, checking its id."""
        self.next_id += 1
        message = {'jsonrpc': '2.0', 'id': self.next_id, 'method': method}
        if params is not None:
            message['params'] = params
        self.send(message)
        answer = self.receive()
        if answer.get('id') != self.next_id:
            raise ServerFault('answer to %d expected: %r' % (self.next_id, answer))
        return answer

    # Reading.
    def _fill(self, deadline):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise ServerFault('no answer in %d seconds' % ANSWER_SECONDS)
        ready, _, _ = select.select([self.process.stdout], [], [], remaining)
        if not ready:
            raise ServerFault('no answer in %d seconds' % ANSWER_SECONDS)
        piece = os.read(self.process.stdout.fileno(), 65536)
        if not piece:
            raise ServerFault('the server closed its output')
        self.pending += piece

    def receive(self):
        deadline = time.monotonic() + ANSWER_SECONDS
        while b'\r\n\r\n' not in self.pending:
            self._fill(deadline)
        header, self.pending = self.pending.split(b'\r\n\r\n', 1)
        fields = dict(line.split(b': ', 1) for line in header.split(b'\r\n'))
        if set(fields) != {b'Content-Length'}:
            raise ServerFault('unexpected header %r' % header)
        length = int(fields[b'Content-Length'])
        while len(self.pending) < length:
            self._fill(deadline)
        body, self.pending = self.pending[:length], self.pending[length:]
        return json.loads(body.decode('utf-8'))

    def nothing_pending(self, seconds=0.5):
        """True when the server sends nothing within seconds."""
        if self.pending:
            return False
        ready, _, _ = select.select([self.process.stdout], [], [], seconds)
        return not ready

    def close_input(self):
        self.process.stdin.close()

    def wait(self):
        try:
            return self.process.wait(ANSWER_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise ServerFault('the server did not end')
