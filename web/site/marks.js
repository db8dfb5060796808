// The editor's marks: the compiler's messages under the lines they belong
// to (and in the lint gutter), and the line of a run-time error.
import { StateEffect, StateField } from '@codemirror/state';
import { Decoration, EditorView, WidgetType } from '@codemirror/view';
import { setDiagnostics } from '@codemirror/lint';

// The offset in the line of the compiler's column: one column a character,
// a tab moving to the next multiple of 8; a column past the end is the end.
export function column_offset(text, column) {
  let at_column = 1, offset = 0;
  for (const character of text) {
    if (at_column >= column) break;
    at_column = character === '\t' ? Math.floor(at_column / 8 + 1) * 8 : at_column + 1;
    offset += character.length;
  }
  return offset;
}

class MESSAGE_WIDGET extends WidgetType {
  constructor(messages) {
    super();
    this.messages = messages;
  }

  eq(other) { return JSON.stringify(other.messages) === JSON.stringify(this.messages); }

  toDOM() {
    const box = document.createElement('div');
    box.className = 'cm-line-messages';
    for (const message of this.messages) {
      const row = document.createElement('div');
      row.className = `cm-line-message cm-line-message-${message.kind}`;
      row.textContent = message.label ? `${message.label} ${message.text}` : message.text;
      box.appendChild(row);
    }
    return box;
  }
}

const set_marks = StateEffect.define();

// A line's messages as one block under it; the marked lines' own class.
function decorations_of(doc, marks) {
  const by_line = new Map();
  for (const mark of marks) {
    const line = Math.min(Math.max(mark.line, 1), doc.lines);
    if (!by_line.has(line)) by_line.set(line, []);
    by_line.get(line).push(mark);
  }
  const ranges = [];
  for (const [number, messages] of [...by_line].sort((a, b) => a[0] - b[0])) {
    const line = doc.line(number);
    const kind = messages.some((m) => m.kind !== 'warning' && m.kind !== 'note') ? 'error' : 'warning';
    ranges.push(Decoration.line({ class: `cm-marked-${kind}` }).range(line.from));
    ranges.push(Decoration.widget({ widget: new MESSAGE_WIDGET(messages), block: true, side: 1 }).range(line.to));
  }
  return Decoration.set(ranges, true);
}

export const marks_field = StateField.define({
  create: () => Decoration.none,
  update(marks, transaction) {
    marks = marks.map(transaction.changes);
    for (const effect of transaction.effects)
      if (effect.is(set_marks)) marks = decorations_of(transaction.state.doc, effect.value);
    return marks;
  },
  provide: (field) => EditorView.decorations.from(field),
});

// Marks the messages ({kind, line, column, label, text}) in the editor;
// those without a line are not marked.
export function show_marks(view, messages) {
  const doc = view.state.doc;
  const placed = messages.filter((m) => m.line > 0);
  const diagnostics = placed.map((m) => {
    const line = doc.line(Math.min(m.line, doc.lines));
    const from = line.from + column_offset(line.text, m.column);
    return {
      from, to: Math.min(from + 1, line.to), message: m.text,
      severity: m.kind === 'warning' ? 'warning' : m.kind === 'note' ? 'info' : 'error',
    };
  });
  view.dispatch(setDiagnostics(view.state, diagnostics));
  view.dispatch({ effects: set_marks.of(placed) });
}
