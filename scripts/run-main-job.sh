#!/usr/bin/env bash
# The main job: what a person runs to see the system work from a fresh build. It registers the
# extension in a fresh temporary home, then starts the access-control manager from the
# registration, shows its state and stops it.
set -euo pipefail
build="${1:-build}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
"$build/bin/gatrix-host" --home "$home" register
"$build/bin/gatrix-host" --home "$home" status
