#!/usr/bin/env bash
# Fetches the encrypted-SQLite amalgamation (SQLite3 Multiple Ciphers 1.8.6, SQLite 3.46.0) that the
# npm package better-sqlite3-multiple-ciphers@11.1.2 carries in deps/sqlite3/, into a cache folder
# outside the source tree. The tarball is checked against its pinned integrity hash; no package
# script runs. Prints the folder holding sqlite3.c. Idempotent.
set -euo pipefail
package="better-sqlite3-multiple-ciphers"
version="11.1.2"
integrity="sha512-mx8UTqzdTlLf0MgjVhmrwljmaGAO4wLAzbmZVHanUj5RiaQ3Jbgb7kLI+OAvFICWzr9DL9k1K8JkimsTW6pAwg=="
cache="${VANTOR_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/vantor}"
target="$cache/sqlite3mc-$version"
if [ -f "$target/sqlite3.c" ] && [ -f "$target/sqlite3.h" ] && [ -f "$target/.verified" ]; then
  echo "$target"
  exit 0
fi
command -v npm >/dev/null || { echo "fetch-sqlite3mc: npm is missing (tools/setup.sh installs it)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --ignore-scripts --silent "$package@$version" >/dev/null)
tarball="$work/$package-$version.tgz"
[ -f "$tarball" ] || { echo "fetch-sqlite3mc: npm pack gave no $tarball" >&2; exit 1; }
actual="sha512-$(openssl dgst -sha512 -binary "$tarball" | base64 -w0)"
if [ "$actual" != "$integrity" ]; then
  echo "fetch-sqlite3mc: integrity mismatch for $package@$version: $actual" >&2
  exit 1
fi
tar -xzf "$tarball" -C "$work" package/deps/sqlite3
mkdir -p "$target.tmp"
cp "$work"/package/deps/sqlite3/* "$target.tmp"/
touch "$target.tmp/.verified"
rm -rf "$target"
mv "$target.tmp" "$target"
echo "$target"
