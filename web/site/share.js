// A program as a link: the source, the input, the edition and the file
// name in the URL's fragment, which the browser never sends to a server.
// The text is deflated (CompressionStream) and written in base64url.

const FORMAT = 'p1';  // the form of the fragment; another form is not read

function to_base64url(bytes) {
  let binary = '';
  for (let at = 0; at < bytes.length; at += 4096)
    binary += String.fromCharCode(...bytes.subarray(at, at + 4096));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function from_base64url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (character) => character.charCodeAt(0));
}

async function through(stream, bytes) {
  const piped = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(piped).arrayBuffer());
}

export async function encode_share(program) {
  const json = new TextEncoder().encode(JSON.stringify(program));
  return `${FORMAT}.${to_base64url(await through(new CompressionStream('deflate-raw'), json))}`;
}

// The program of a fragment, or null when it holds none.
export async function decode_share(fragment) {
  const [format, data] = fragment.split('.');
  if (format !== FORMAT || !data) return null;
  try {
    const json = await through(new DecompressionStream('deflate-raw'), from_base64url(data));
    const program = JSON.parse(new TextDecoder().decode(json));
    return typeof program.source === 'string' ? program : null;
  } catch (e) {
    return null;
  }
}
