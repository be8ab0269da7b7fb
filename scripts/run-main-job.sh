#!/usr/bin/env bash
# The main job: what a person runs to see the system work from a fresh build.
set -euo pipefail
build="${1:-build}"
exec "$build/bin/gatrix-host" info
