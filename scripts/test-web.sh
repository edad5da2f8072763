#!/usr/bin/env bash
# Runs the browser build's tests (tests/web) in Debian's Chromium, headless, driven over the
# DevTools protocol by playwright-core from npm; the site is served on 127.0.0.1 only. Build the
# page first (scripts/build-web.sh). Arguments are test files to run instead of all of them.
set -euo pipefail
cd "$(dirname "$0")/../tests/web"
[[ -f ../../build-web/site/index.html ]] || {
  echo "test-web: no page in build-web/site: run scripts/build-web.sh first" >&2
  exit 1
}
# The DevTools client only: it brings no browser of its own and downloads none.
if [[ ! -d node_modules/playwright-core ]] || ! npm ls --silent playwright-core >/dev/null 2>&1; then
  npm ci --no-audit --no-fund --loglevel=error >/dev/null || {
    echo "test-web: npm could not fetch playwright-core from its registry (no network, a proxy," >&2
    echo "test-web: or a certificate it does not trust: NODE_EXTRA_CA_CERTS names extra ones)" >&2
    exit 1
  }
fi
if (($# == 0)); then set -- *.test.mjs; fi
exec node --test "$@"
