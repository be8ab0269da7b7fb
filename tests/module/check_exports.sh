#!/usr/bin/env bash
# Lists the dynamic symbols the extension defines and compares them with its four entry points.
set -euo pipefail
lib="$1"
want=$'DllCanUnloadNow\nDllGetClassObject\nDllRegisterServer\nDllUnregisterServer'
have=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TtWwDdBbRrVvui]$/ {print $3}' | sed 's/@.*//' | sort -u)
if [ "$have" != "$want" ]; then
  echo "exported symbols differ from the four entry points:"
  diff <(echo "$want") <(echo "$have") || true
  exit 1
fi
echo "exports: $(echo "$have" | tr '\n' ' ')"
