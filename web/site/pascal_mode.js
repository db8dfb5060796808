// Pascal highlighting for the editor, from the compilers' own word tables
// (words.json, made by web/site_data.py from the scanner's reserved word
// table and the standard names of level 0). The English edition knows the
// English words, in any case; the Thai edition knows the Thai words too.
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';

// The kinds of words.json and the style each is shown in.
const WORD_STYLES = {
  reserved: 'keyword',
  types: 'typeName',
  constants: 'atom',
  files: 'variableName.standard',
  routines: 'variableName.function.standard',
};

// Word to style, the English words upper-cased as the scanner folds them.
export function word_styles(words, thai) {
  const styles = new Map();
  for (const [kind, style] of Object.entries(WORD_STYLES))
    for (const [english, thai_word] of words[kind] || []) {
      styles.set(english, style);
      if (thai) styles.set(thai_word, style);
    }
  return styles;
}

const LETTER = /[A-Za-z\u0e01-\u0e2e\u0e40-\u0e44]/;
const WORD = /^[A-Za-z0-9\u0e01-\u0e5b]+/;

// Inside a comment: `close` is the text that ends it.
function in_comment(close) {
  return (stream, state) => {
    while (!stream.eol()) {
      if (stream.match(close)) {
        state.inside = null;
        return 'comment';
      }
      stream.next();
    }
    return 'comment';
  };
}

function token(styles) {
  return (stream, state) => {
    if (state.inside) return state.inside(stream, state);
    if (stream.eatSpace()) return null;
    if (stream.match('{')) state.inside = in_comment('}');
    else if (stream.match('(*')) state.inside = in_comment('*)');
    if (state.inside) return state.inside(stream, state);
    if (stream.match(/^'([^']|'')*'?/)) return 'string';
    if (stream.match(/^\d+(\.\d+)?([eE][+-]?\d+)?/)) return 'number';
    if (LETTER.test(stream.peek())) {
      const word = stream.match(WORD)[0];
      return styles.get(word.toUpperCase()) || styles.get(word) || 'variableName';
    }
    if (stream.match(/^(:=|<=|>=|<>|\.\.|[-+*\/=<>^])/)) return 'operator';
    stream.next();
    return 'punctuation';
  };
}

export function pascal_language(words, thai) {
  return StreamLanguage.define({
    name: thai ? 'pascal-th' : 'pascal-en',
    startState: () => ({ inside: null }),
    copyState: (state) => ({ inside: state.inside }),
    token: token(word_styles(words, thai)),
    languageData: { commentTokens: { block: { open: '{', close: '}' } } },
  });
}

export const pascal_highlighting = syntaxHighlighting(HighlightStyle.define([
  { tag: tags.keyword, color: '#7a1fa2', fontWeight: 'bold' },
  { tag: tags.typeName, color: '#00677d' },
  { tag: tags.atom, color: '#b35c00' },
  { tag: tags.standard(tags.variableName), color: '#1c5fb8' },
  { tag: tags.function(tags.standard(tags.variableName)), color: '#1c5fb8' },
  { tag: tags.string, color: '#2e7d32' },
  { tag: tags.number, color: '#b35c00' },
  { tag: tags.comment, color: '#6d6d6d', fontStyle: 'italic' },
  { tag: tags.operator, color: '#444' },
]));
