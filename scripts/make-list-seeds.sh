#!/usr/bin/env bash
# Writes the "exported_data_set" seeds of the fuzz targets load_groups and users_stream from a
# real data set: made in a fresh home through the built gatrix-host (every area installed, a
# right changed in each of the Everyone group's sets, the administrator's password changed, a
# user with a password joined to the administrators), checked in and exported. The two groups
# are renumbered to the GUIDs ...01 and ...02 under which users_stream's manager holds them, so
# that the users' memberships name groups that exist there; the leading byte 0 starts each
# target's list empty.
#   scripts/make-list-seeds.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
host="${1:-build}/bin/gatrix-host"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
home="$work/home"
areas=("Custom Projects" Sentar Melcor Orlith Project Durodode Kelvane View Quend)

"$host" --home "$home" register >/dev/null
for area in "${areas[@]}"; do
  printf '\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvel\\Tessary\\Gardix\\Access Control\\%s]\n' \
    "$area" >>"$home/registry.reg"
done

# Standard input: the administrator's login line (an empty password until it is changed), then
# what the command asks.
admin() {
  local input="$1"
  shift
  printf '%b' "$input" | "$host" --home "$home" --user Administrator --password-stdin "$@" >/dev/null
}

admin '\n' checkout
for area in "${areas[@]}"; do
  read -r right value < <(printf '\n' |
    "$host" --home "$home" --user Administrator --password-stdin show perms Everyone "$area" |
    sed -n 3p)
  admin '\n' set perms Everyone "$area" "$right" "$([ "$value" = 0 ] && echo -1 || echo 0)"
done
admin '\nBob-Seed-1\nBob-Seed-1\n' add-user bob
admin '\n' join bob Administrators
admin '\n\nAdmin-Seed-1\nAdmin-Seed-1\n' passwd
admin 'Admin-Seed-1\n' checkin
"$host" --home "$home" export "$work/export" >/dev/null

python3 - "$work/export" fuzz/corpus <<'PY'
import struct, sys

export, corpus = sys.argv[1], sys.argv[2]
groups = open(f"{export}/Groups", "rb").read()
users = open(f"{export}/Users", "rb").read()

def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]

def skip_string(data, at):
    return at + 4 + u32(data, at)

def group_guids(data):
    guids, at = [], 4
    for _ in range(u32(data, 0)):
        guids.append(data[at:at + 16])
        at = skip_string(data, skip_string(data, at + 16 + 4)) + 16  # version, name, description, GUID
        count, at = u32(data, at + 4), at + 8  # the Permissions node's version and count
        for _ in range(count):
            at += 16 + 4 + u32(data, at + 16) - 16
    assert at == len(data), "the Groups stream is not in the layout this script reads"
    return guids

renumber = {guid: bytes(15) + bytes([1 + i]) for i, guid in enumerate(group_guids(groups))}
for name, data in (("load_groups", groups), ("users_stream", users)):
    for old, new in renumber.items():
        data = data.replace(old, new)
    open(f"{corpus}/{name}/exported_data_set", "wb").write(b"\x00" + data)
PY
echo "wrote fuzz/corpus/load_groups/exported_data_set and fuzz/corpus/users_stream/exported_data_set"
