#!/bin/bash
# The browser tests of the web page that web/build.sh wrote into OUTDIR:
# Debian's chromium, headless, driven by puppeteer-core (web/package.json,
# 'npm ci --prefix web'), the page served by python3 -m http.server on the
# loopback. Screenshots go into RESULTS (default build-web/test-output).
# The comparison with the command line runs build/pascal (PASCAL_BUILD).
#
#   web/test.sh OUTDIR [RESULTS]
set -euo pipefail
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: web/test.sh OUTDIR [RESULTS]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
site=$(cd "$1" && pwd)
results=${2:-$top/build-web/test-output}
mkdir -p "$results"
results=$(cd "$results" && pwd)
[ -f "$site/index.html" ] || { echo "web/test.sh: no page in $site: run web/build.sh $1 first" >&2; exit 1; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "web/test.sh: run 'npm ci --prefix web' first" >&2; exit 1; }
export SITE=$site RESULTS=$results
export CHROMIUM=${CHROMIUM:-/usr/bin/chromium}
export PASCAL_BUILD=${PASCAL_BUILD:-$top/build}
cd "$here"
node --test --test-concurrency=1 --test-reporter=spec tests/
