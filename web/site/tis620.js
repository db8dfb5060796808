// TIS-620 bytes and the page's text (UTF-16 strings), as the front end
// converts them on a UTF-8 terminal: the Thai letters 0xA1-0xDA and
// 0xDF-0xFB are U+0E01-U+0E3A and U+0E3F-U+0E5B; other bytes past ASCII
// are no TIS-620 character and show as U+FFFD; a character without a
// TIS-620 code typed into the input becomes "?".
'use strict';

const THAI_OFFSET = 0x0e00 - 0xa0;

function tis620_byte_is_thai(byte) {
  return (byte >= 0xa1 && byte <= 0xda) || (byte >= 0xdf && byte <= 0xfb);
}

function tis620_to_text(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 4096) {
    const codes = Array.from(bytes.subarray(at, at + 4096), (byte) =>
      byte < 0x80 ? byte : tis620_byte_is_thai(byte) ? byte + THAI_OFFSET : 0xfffd);
    text += String.fromCharCode(...codes);
  }
  return text;
}

function text_to_tis620(text) {
  const bytes = [];
  for (const character of text) {
    const code = character.codePointAt(0);
    const byte = code - THAI_OFFSET;
    bytes.push(code < 0x80 ? code : tis620_byte_is_thai(byte) ? byte : 0x3f);
  }
  return Uint8Array.from(bytes);
}

self.tis620_to_text = tis620_to_text;
self.text_to_tis620 = text_to_tis620;
