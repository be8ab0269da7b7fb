#!/usr/bin/env bash
# gatrix-host registers the extension into a fresh home (created with mode 0700), saves the
# registry there, and unregisters it again leaving only the type library.
set -euo pipefail
host="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
home="$root/home"

out=$("$host" --home "$home" register)
echo "$out"
[ "$(stat -c %a "$home")" = 700 ] || { echo "home is not mode 0700"; exit 1; }
grep -q '^32 class(es) registered for this module$' <<<"$out"
grep -q 'class    {7CBA40D9-8C45-4799-A50D-A8DA95CC0ED1}  Gatrix.ZAROsVersion.1 ' <<<"$out"
grep -q '^\[HKEY_CLASSES_ROOT\\ZARGatrix.ZARGatrix\\CurVer\]$' "$home/registry.reg"

out=$(GATRIX_HOME="$home" "$host" unregister)
echo "$out"
grep -q '^0 class(es) registered for this module$' <<<"$out"
grep -q 'typelib  {01F17EC0-7030-11D1-A690-8023460FE072}' <<<"$out"
if grep -q 'ZARGatrix.ZARGatrix' "$home/registry.reg"; then
  echo "unregister left class keys behind"
  exit 1
fi
