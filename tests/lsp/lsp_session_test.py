"""Whole sessions of "pascal lsp" driven over pipes: diagnostics with exact
ranges (UTF-16 code units) in both editions, hover, definition, document
symbols and completion, TIS-620 and random text, and the protocol's errors
for malformed input.

usage: lsp_session_test.py PASCAL"""

import json
import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from lsp_client import Client, ServerFault  # noqa: E402

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append('%s:\n  expected %s\n  got      %s' % (
            what, json.dumps(expected, ensure_ascii=False)[:2000], json.dumps(got, ensure_ascii=False)[:2000]))


def position(line, character):
    return {'line': line, 'character': character}


def span(line, start, end, end_line=None):
    return {'start': position(line, start), 'end': position(line if end_line is None else end_line, end)}


def diagnostic(line, start, end, severity, message, source):
    return {'range': span(line, start, end), 'severity': severity, 'source': source, 'message': message}


def open_document(client, uri, text):
    client.notify('textDocument/didOpen',
                  {'textDocument': {'uri': uri, 'languageId': 'pascal', 'version': 1, 'text': text}})
    return client.receive()


def change_document(client, uri, text, version=2):
    client.notify('textDocument/didChange', {'textDocument': {'uri': uri, 'version': version},
                                             'contentChanges': [{'text': text}]})
    return client.receive()


def published(uri, diagnostics):
    return {'jsonrpc': '2.0', 'method': 'textDocument/publishDiagnostics',
            'params': {'uri': uri, 'diagnostics': diagnostics}}


def at(uri, line, character):
    return {'textDocument': {'uri': uri}, 'position': position(line, character)}


def hover_value(client, uri, line, character):
    answer = client.request('textDocument/hover', at(uri, line, character))
    result = answer.get('result')
    if result is None:
        return None
    return result['contents']['value'], result['range']


def code(text):
    return '```pascal\n' + text + '\n```'


# A program with an undefined type name (error 28) and two semicolons in a
# row (warning 1, at the first of them).
BROKEN_ENGLISH = '''program demo(output);
var count: integer;
  total: intger;
begin
  count := 1;;
  writeln(count)
end.
'''
FIXED_ENGLISH = BROKEN_ENGLISH.replace('intger', 'integer').replace(';;', ';')

# The same in Thai words, with vowel and tone marks above and below the
# letters before the faults on their lines.
BROKEN_THAI = '''โปรแกรม ทดลอง(output);
ตัวแปร ที่นี่: จำนวนเต็ม;
  สีนี้: สีผิด;
เริ่ม
  ที่นี่ := 1;;
  writeln(ที่นี่)
จบ.
'''

SHAPES = '''program shapes(output);
const limit = 10;
type color = (red, green, blue);
  point = record x, y: real end;
var count: integer;
  p: point;
  c: color;
function f(x: real): integer;
begin
  f := round(x)
end;
procedure show(var q: point);
var k: integer;
begin
  for k := 1 to limit do
    writeln(q.x)
end;
begin { main }
  count := f(2.5);
  p.x := 1.0;
  with p do y := x;
  c := green;
  show(p)
end.
'''


def initialize(client, options=None):
    params = {'processId': None, 'rootUri': None, 'capabilities': {}}
    if options is not None:
        params['initializationOptions'] = options
    answer = client.request('initialize', params)
    capabilities = answer['result']['capabilities']
    check('position encoding', capabilities.get('positionEncoding'), 'utf-16')
    for provider in ('hoverProvider', 'definitionProvider', 'documentSymbolProvider'):
        check(provider, capabilities.get(provider), True)
    check('completion trigger', capabilities.get('completionProvider'), {'triggerCharacters': ['.']})
    check('sync', capabilities.get('textDocumentSync'),
          {'openClose': True, 'change': 1, 'save': {'includeText': True}})
    client.notify('initialized', {})


def english_diagnostics(client):
    uri = 'file:///work/demo.pas'
    check('English diagnostics on open', open_document(client, uri, BROKEN_ENGLISH), published(uri, [
        diagnostic(2, 9, 15, 1, 'undefined identifier', 'pascal-en'),
        diagnostic(4, 12, 13, 2, '(ISO) consecutive ; not permitted', 'pascal-en')]))
    check('English diagnostics after the fix', change_document(client, uri, FIXED_ENGLISH), published(uri, []))
    # A range replaced: the fault comes back.
    client.notify('textDocument/didChange', {
        'textDocument': {'uri': uri, 'version': 3},
        'contentChanges': [{'range': span(2, 9, 16), 'text': 'intger'}]})
    check('ranged change', client.receive(), published(uri, [
        diagnostic(2, 9, 15, 1, 'undefined identifier', 'pascal-en')]))
    client.notify('textDocument/didSave', {'textDocument': {'uri': uri}, 'text': FIXED_ENGLISH})
    check('diagnostics on save', client.receive(), published(uri, []))
    client.notify('textDocument/didClose', {'textDocument': {'uri': uri}})
    check('diagnostics on close', client.receive(), published(uri, []))
    answer = client.request('textDocument/hover', at(uri, 0, 0))
    check('hover on a closed document', answer.get('error', {}).get('code'), -32602)


def thai_diagnostics(client):
    uri = 'file:///work/thai.pas'
    # Thai words choose the Thai edition; its texts, UTF-16 columns.
    expected = published(uri, [
        diagnostic(2, 9, 14, 1, 'ไม่ได้ประกาศตัวระบุ', 'pascal-th'),
        diagnostic(4, 13, 14, 2, 'ไม่อนุญาติให้มี ; สองตัวติดกัน', 'pascal-th')])
    check('columns counted', (len('  สีนี้: '), len('  ที่นี่ := 1')), (9, 13))
    check('Thai diagnostics on open', open_document(client, uri, BROKEN_THAI), expected)
    check('Thai hover', hover_value(client, uri, 4, 3), (code('var ที่นี่: จำนวนเต็ม'), span(4, 2, 8)))
    check('Thai definition', client.request('textDocument/definition', at(uri, 5, 12))['result'],
          {'uri': uri, 'range': span(1, 7, 13)})
    # The same text sent as TIS-620 bytes.
    message = {'jsonrpc': '2.0', 'method': 'textDocument/didChange',
               'params': {'textDocument': {'uri': uri, 'version': 2}, 'contentChanges': [{'text': BROKEN_THAI}]}}
    client.write_body(json.dumps(message, ensure_ascii=False).encode('tis-620'))
    check('Thai diagnostics from TIS-620 bytes', client.receive(), expected)
    completion = client.request('textDocument/completion', at(uri, 5, 2))['result']
    labels = [item['label'] for item in completion]
    for word in ('ที่นี่', 'สีนี้', 'เริ่ม', 'begin', 'จำนวนเต็ม', 'writeln'):
        check('Thai completion has ' + word, word in labels, True)


def uncoded_character(client):
    uri = 'file:///work/cafe.pas'
    text = "program cafe(output);\nbegin\n  writeln('café')\nend.\n"
    check('a character without TIS-620 code', open_document(client, uri, text), published(uri, [
        diagnostic(2, 14, 15, 1, 'the character U+00E9 has no TIS-620 code', 'pascal-en')]))


def beyond_the_first_plane(client):
    """A character of two UTF-16 code units before a fault on its line."""
    uri = 'file:///work/plane.pas'
    text = 'program plane(output);\nvar total: {\U00010348} intger;\nbegin\nend.\n'
    check('two code units', open_document(client, uri, text), published(uri, [
        diagnostic(1, 12, 14, 1, 'the character U+10348 has no TIS-620 code', 'pascal-en'),
        diagnostic(1, 16, 22, 1, 'undefined identifier', 'pascal-en')]))


def shapes_features(client):
    uri = 'file:///work/shapes.pas'
    check('no diagnostics', open_document(client, uri, SHAPES), published(uri, []))
    hovers = [
        ((18, 3), code('var count: integer'), span(18, 2, 7)),
        ((18, 11), code('function f(x: real): integer'), span(18, 11, 12)),
        ((2, 6), code('type color = (red, green, blue)'), span(2, 5, 10)),
        ((21, 8), code('const green { of type color = (red, green, blue) }'), span(21, 7, 12)),
        ((20, 12), code('y: real { field of point }'), span(20, 12, 13)),
        ((15, 10), code('{ standard procedure } WRITELN'), span(15, 4, 11)),
        ((17, 1), code('{ reserved word } BEGIN'), span(17, 0, 5)),
        ((11, 20), code('var q: point'), span(11, 19, 20)),
        ((22, 3), code('procedure show(var q: point)'), span(22, 2, 6)),
        ((1, 8), code('const limit = 10'), span(1, 6, 11)),
        ((12, 4), code('var k: integer'), span(12, 4, 5)),
    ]
    for (line, character), value, extent in hovers:
        check('hover %d:%d' % (line, character), hover_value(client, uri, line, character), (value, extent))
    check('hover in a comment', hover_value(client, uri, 17, 9), None)
    definitions = [
        ((14, 19), span(1, 6, 11)),   # a constant
        ((20, 12), span(3, 20, 21)),  # a field opened by WITH
        ((15, 14), span(3, 17, 18)),  # a field after "."
        ((22, 7), span(5, 2, 3)),     # a variable
        ((9, 2), span(7, 9, 10)),     # the function in its own body
        ((15, 12), span(11, 19, 20)), # a var parameter
        ((21, 2), span(6, 2, 3)),
        ((5, 5), span(3, 2, 7)),      # a type
    ]
    for (line, character), extent in definitions:
        answer = client.request('textDocument/definition', at(uri, line, character))
        check('definition %d:%d' % (line, character), answer['result'], {'uri': uri, 'range': extent})
    check('definition of a standard name', client.request('textDocument/definition', at(uri, 9, 8))['result'],
          None)
    symbols = client.request('textDocument/documentSymbol', {'textDocument': {'uri': uri}})['result']

    def outline(symbol):
        return [symbol['name'], symbol['kind'], [outline(child) for child in symbol['children']]]
    check('document symbols', [outline(symbol) for symbol in symbols], [
        ['shapes', 2, [
            ['limit', 14, []],
            ['color', 10, [['red', 22, []], ['green', 22, []], ['blue', 22, []]]],
            ['point', 23, [['x', 8, []], ['y', 8, []]]],
            ['count', 13, []], ['p', 13, []], ['c', 13, []],
            ['f', 12, []],
            ['show', 12, [['k', 13, []]]]]]])
    show = symbols[0]['children'][-1]
    check('routine symbol', (show['detail'], show['range'], show['selectionRange']),
          ('procedure show(var q: point)', span(11, 0, 3, 16), span(11, 10, 14)))
    fields = client.request('textDocument/completion', at(uri, 15, 14))['result']
    check('completion after "."', [(item['label'], item['kind']) for item in fields], [('x', 5), ('y', 5)])
    completion = client.request('textDocument/completion', at(uri, 14, 4))['result']
    labels = [item['label'] for item in completion]
    for name in ('k', 'q', 'show', 'f', 'count', 'limit', 'red', 'begin', 'writeln', 'integer', 'maxint'):
        check('completion has ' + name, name in labels, True)
    for name in ('x', 'เริ่ม', 'จำนวนเต็ม'):
        check('completion lacks ' + name, name in labels, False)
    check('completion in a comment', client.request('textDocument/completion', at(uri, 17, 9))['result'], [])


LABELS = """program jump(output);
label 10, 020;
var i: integer;
begin
  i := 0;
  10: i := i + 1;
  if i < 3 then goto 10;
  goto 20;
  020: writeln(i)
end.
"""


def labels(client):
    uri = 'file:///work/jump.pas'
    check('labels: no diagnostics', open_document(client, uri, LABELS), published(uri, []))
    for (line, character), extent in (((6, 21), span(1, 6, 8)), ((7, 7), span(1, 10, 13)), ((8, 3), span(1, 10, 13))):
        answer = client.request('textDocument/definition', at(uri, line, character))
        check('label definition %d:%d' % (line, character), answer['result'], {'uri': uri, 'range': extent})
    check('label hover', hover_value(client, uri, 6, 22), (code('label 10'), span(6, 21, 23)))


def heavy_documents(client):
    """Texts that a careless server takes quadratic or exponential time on."""
    uri = 'file:///work/nested.pas'
    depth = 3000
    text = 'program w; type r = record a: integer end; var v: r;\nbegin\n' + 'with v do ' * depth + 'a := 1\nend.\n'
    # (The compiler's WITH stack is 15 deep: the diagnostics say so.)
    check('nested WITHs: diagnostics', open_document(client, uri, text).get('method'),
          'textDocument/publishDiagnostics')
    check('nested WITHs: hover', hover_value(client, uri, 2, 10 * depth),
          (code('a: integer { field of r }'), span(2, 10 * depth, 10 * depth + 1)))
    # 2000 semicolons in a row after 10 million blanks on one line: a
    # warning for each pair, at the first; a server that walks the line
    # from its start for each message takes hours.
    uri = 'file:///work/semicolons.pas'
    blanks = 10 ** 7
    notification = open_document(client, uri, 'program p; begin ' + ' ' * blanks + ';' * 2000 + ' end.')
    diagnostics = notification['params']['diagnostics']
    check('semicolons: count', len(diagnostics), 1000)
    first = 17 + blanks
    check('semicolons: first and last', [diagnostics[0], diagnostics[-1]], [
        diagnostic(0, first, first + 1, 2, '(ISO) consecutive ; not permitted', 'pascal-en'),
        diagnostic(0, first + 1998, first + 1999, 2, '(ISO) consecutive ; not permitted', 'pascal-en')])


def random_documents(client):
    generator = random.Random(31)
    texts = [bytes(generator.randrange(256) for _ in range(6000)).decode('latin-1'),
             ''.join(chr(generator.choice([generator.randrange(0x20, 0x7f), generator.randrange(0x0e01, 0x0e5b),
                                           generator.randrange(0x80, 0xd7ff), 0x10348, 10]))
                     for _ in range(6000)),
             SHAPES[:400] + 'begin ' * 3000 + 'record ( [' * 2000]
    for number, text in enumerate(texts):
        uri = 'file:///work/random%d.pas' % number
        notification = open_document(client, uri, text)
        check('random %d: diagnostics' % number, notification.get('method'), 'textDocument/publishDiagnostics')
        lines = text.count('\n')
        for line, character in ((0, 0), (lines // 2, 3), (lines, 1), (lines + 5, 99)):
            for method in ('hover', 'definition', 'completion'):
                answer = client.request('textDocument/' + method, at(uri, line, character))
                check('random %d: %s answered' % (number, method), 'result' in answer, True)
        answer = client.request('textDocument/documentSymbol', {'textDocument': {'uri': uri}})
        check('random %d: symbols answered' % number, isinstance(answer.get('result'), list), True)


def mutated_documents(client):
    """Programs cut and spliced at random places: every request is answered
    (the sanitized build finds what a wrong index would touch)."""
    generator = random.Random(7)
    sources = [SHAPES, LABELS, BROKEN_THAI]
    for number in range(120):
        text = generator.choice(sources)
        for _ in range(generator.randrange(1, 6)):
            a, b = sorted(generator.randrange(len(text) + 1) for _ in range(2))
            piece = generator.choice(sources)
            c = generator.randrange(len(piece) + 1)
            text = text[:a] + piece[c:c + generator.randrange(40)] + text[b:]
        uri = 'file:///work/mutated%d.pas' % number
        check('mutated %d: diagnostics' % number, open_document(client, uri, text).get('method'),
              'textDocument/publishDiagnostics')
        lines = text.split('\n')
        for _ in range(8):
            line = generator.randrange(len(lines))
            character = generator.randrange(len(lines[line]) + 2)
            for method in ('hover', 'definition', 'completion'):
                answer = client.request('textDocument/' + method, at(uri, line, character))
                check('mutated %d: %s answered' % (number, method), 'result' in answer, True)
        answer = client.request('textDocument/documentSymbol', {'textDocument': {'uri': uri}})
        check('mutated %d: symbols answered' % number, isinstance(answer.get('result'), list), True)
        client.notify('textDocument/didClose', {'textDocument': {'uri': uri}})
        client.receive()


def whole_session(pascal):
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as temp:
        environment = dict(os.environ, TMPDIR=temp)
        client = Client(pascal, env=environment, cwd=work)
        initialize(client)
        english_diagnostics(client)
        thai_diagnostics(client)
        uncoded_character(client)
        beyond_the_first_plane(client)
        shapes_features(client)
        labels(client)
        heavy_documents(client)
        random_documents(client)
        mutated_documents(client)
        check('shutdown', client.request('shutdown'), {'jsonrpc': '2.0', 'id': client.next_id, 'result': None})
        client.notify('exit')
        check('exit status after shutdown', client.wait(), 0)
        check('files left in the working directory', os.listdir(work), [])
        check('files left in TMPDIR', os.listdir(temp), [])


def edition_choices(pascal):
    """The command line, then the client's setting, choose the edition over
    the words of the text."""
    uri = 'file:///work/demo.pas'
    english = diagnostic(2, 9, 15, 1, 'undefined identifier', 'pascal-en')
    thai = diagnostic(2, 9, 15, 1, 'ไม่ได้ประกาศตัวระบุ', 'pascal-th')
    broken = BROKEN_ENGLISH.replace(';;', ';')
    client = Client(pascal, ['--thai'])
    initialize(client, {'edition': 'english'})
    check('--thai', open_document(client, uri, broken), published(uri, [thai]))
    client.notify('exit')
    client.wait()
    client = Client(pascal)
    initialize(client, {'edition': 'thai'})
    check('the setting thai', open_document(client, uri, broken), published(uri, [thai]))
    client.notify('workspace/didChangeConfiguration', {'settings': {'ombrikPascal': {'edition': 'auto'}}})
    check('the setting auto, republished', client.receive(), published(uri, [english]))
    answer = client.request('workspace/didChangeConfiguration', {'settings': {'edition': 'klingon'}})
    check('an unknown edition', answer.get('error', {}).get('code'), -32602)
    client.notify('exit')
    client.wait()
    client = Client(pascal, ['--edition=french'], stderr=subprocess.PIPE)
    check('a bad command line', client.wait(), 111)
    check('its message', client.process.stderr.read().decode().splitlines()[0],
          "pascal lsp: unknown argument '--edition=french'")


def malformed_input(pascal):
    client = Client(pascal)
    answer = client.request('textDocument/hover', at('file:///x.pas', 0, 0))
    check('request before initialize', answer.get('error', {}).get('code'), -32002)
    initialize(client)
    def framed(body):
        return b'Content-Length: %d\r\n\r\n' % len(body) + body
    cases = [
        (framed(b'{"a":'), -32700),                          # not JSON
        (b'Content-Type: text/plain\r\n\r\n', -32700),      # no Content-Length
        (b'Content-Length: twelve\r\n\r\n', -32700),
        (framed(b'[1]'), -32600),                            # not a request
        (framed(b'7'), -32600),
        (framed(b'{"jsonrpc":"1.0","id":"a"}'), -32600, 'a'),  # the id answered
        (framed(b'{"jsonrpc":"2.0","id":[1],"method":"x"}'), -32600),  # an id of no allowed type
        (framed(bytes(range(200, 240))), -32700),            # bytes that are no text
        (b'X' * 20000 + b'\r\n\r\n', -32700),                # a header line too long
        (framed(b'[' * 200000 + b']' * 200000), -32600),     # deep, but JSON
        (framed(b'{"jsonrpc":"2.0","method":"x","params":' + b'[' * 200000), -32700),
    ]
    for number, (data, error, *id) in enumerate(cases):
        client.write_raw(data)
        answer = client.receive()
        check('malformed %d' % number, (answer.get('id'), answer.get('error', {}).get('code')),
              (id[0] if id else None, error))
    answer = client.request('no/such/method', {})
    check('unknown method', answer.get('error', {}).get('code'), -32601)
    client.notify('no/such/notification', {})
    check('unknown notification unanswered', client.nothing_pending(), True)
    answer = client.request('textDocument/hover', {'textDocument': {'uri': 'file:///x.pas'}})
    check('missing parameters', answer.get('error', {}).get('code'), -32602)
    open_document(client, 'file:///x.pas', FIXED_ENGLISH)
    for line, character, code in ((1.5, 0, -32602), (0, '3', -32602), (-4, 2 ** 40, None), (2 ** 63, -1, None)):
        answer = client.request('textDocument/hover', at('file:///x.pas', line, character))
        check('hover at %r:%r' % (line, character), answer.get('error', {}).get('code'), code)
    client.notify('textDocument/didOpen', {'textDocument': {'uri': 5}})
    check('bad notification unanswered', client.nothing_pending(), True)
    answer = client.request('initialize', {})
    check('second initialize', answer.get('error', {}).get('code'), -32600)
    client.request('shutdown')
    answer = client.request('textDocument/documentSymbol', {'textDocument': {'uri': 'file:///x.pas'}})
    check('request after shutdown', answer.get('error', {}).get('code'), -32600)
    client.notify('exit')
    check('exit after shutdown', client.wait(), 0)

    # exit without shutdown, and input that ends in a message's middle.
    client = Client(pascal)
    initialize(client)
    client.notify('exit')
    check('exit without shutdown', client.wait(), 1)
    client = Client(pascal)
    initialize(client)
    client.write_raw(b'Content-Length: 100\r\n\r\n{"jsonrpc"')
    client.close_input()
    check('input ended in a message', client.wait(), 1)


def main():
    pascal = sys.argv[1]
    for part in (whole_session, edition_choices, malformed_input):
        try:
            part(pascal)
        except ServerFault as fault:
            failures.append('%s: %s' % (part.__name__, fault))
    for failure in failures:
        print('FAIL', failure)
    print('%d failures' % len(failures))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
