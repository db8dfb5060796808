#!/bin/bash
# Builds the web page into OUTDIR: the compilers, run86 and the front end's
# messages as WebAssembly (Emscripten, through emcmake), the page's script
# bundled with its editor (esbuild, from web/package.json), the examples
# and the word tables of both editions. Installs nothing: emscripten,
# node-acorn and Node.js's npm packages are there already (.ci/run).
#
#   web/build.sh OUTDIR
# The builds are in build-web/ at the top of the tree (WEB_BUILD_DIR).
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: web/build.sh OUTDIR" >&2; exit 2; }
out=$1
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
work=${WEB_BUILD_DIR:-$top/build-web}
jobs=${WEB_BUILD_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
# Debian's emscripten runs its optimiser under the system's Node.js, which
# finds acorn among Debian's Node.js modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

for tool in emcmake node python3; do
  command -v "$tool" >/dev/null || { echo "web/build.sh: $tool is missing (.ci/run installs it)" >&2; exit 1; }
done
esbuild=$here/node_modules/.bin/esbuild
[ -x "$esbuild" ] || { echo "web/build.sh: no $esbuild: run 'npm ci --prefix web' first" >&2; exit 1; }

# tolvane runs at build time, so it is the machine's own program.
cmake -S "$top" -B "$work/native" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/native" -j"$jobs" --target tolvane >/dev/null

emcmake cmake -S "$top" -B "$work/wasm" -DCMAKE_BUILD_TYPE=Release \
  -DPASCAL_TOLVANE="$work/native/tolvane" -DPASCAL_OPTIMIZED_LINK=OFF \
  -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DCMAKE_C_FLAGS=-fwasm-exceptions >/dev/null
cmake --build "$work/wasm" -j"$jobs" --target pascal-en pascal-th run86 web_messages

mkdir -p "$out"
modules=()
for module in pascal-en pascal-th run86 web_messages; do
  cp "$work/wasm/$module.js" "$work/wasm/$module.wasm" "$out/"
  modules+=("$module.js" "$module.wasm")
done
site=(index.html style.css worker.js tis620.js sw.js)
cp "${site[@]/#/$here/site/}" "$out/"
"$esbuild" "$here/site/main.js" --bundle --minify --format=iife --target=es2020 \
  --outfile="$out/main.js" --log-level=warning
python3 "$here/site_data.py" "$top" "$out"
# What the service worker keeps for use without a network (and the examples).
printf '%s\n' ./ "${site[@]}" main.js words.json examples.json "${modules[@]}" |
  python3 -c 'import json, sys; print(json.dumps(sys.stdin.read().split()))' > "$out/files.json"
echo "web/build.sh: the page is in $out (serve it with: python3 -m http.server -d $out)"
