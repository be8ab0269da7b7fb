#!/usr/bin/env bash
# The main job: what a person runs to see the system work from a fresh build. It registers the
# extension in a fresh temporary home, then logs in as the built-in administrator, starts the
# access-control manager from the registration, shows its state and stops it.
set -euo pipefail
build="${1:-build}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
"$build/bin/gatrix-host" --home "$home" register
# "_Administrator" logs in with the password this build was configured with.
password="$(sed -n 's/^GATRIX_BUILT_IN_ADMIN_PASSWORD:[A-Z]*=//p' "$build/CMakeCache.txt")"
printf '%s\n' "$password" | "$build/bin/gatrix-host" --home "$home" --password-stdin status
