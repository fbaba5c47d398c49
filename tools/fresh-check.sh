#!/usr/bin/env bash
# Proves the README's test command on a Debian 12 machine that has only its
# base system: builds a minimal bookworm root with debootstrap, clones this
# repository's committed HEAD into it and runs `bash tools/test.sh` inside it
# under chroot.  Slow (a full package install and build), so CI does not run
# it.  Run as root:  bash tools/fresh-check.sh [root-folder]
# The mirror is the first one this machine's apt sources name.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
root="${1:-/var/tmp/quarn-fresh-root}"

mirror=$(grep -rhoE '^(URIs:|deb) +https?://[^ ]+' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null \
         | grep -E '/debian/?$' | head -n 1 | awk '{print $2}' || true)
mirror="${mirror:-http://deb.debian.org/debian}"

command -v debootstrap >/dev/null || { apt-get update -qq; apt-get install -y -qq debootstrap; }

mounted=()
cleanup() {
  for ((i=${#mounted[@]}-1; i>=0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT

if [[ ! -x "$root/usr/bin/apt-get" ]]; then
  echo "== debootstrap --variant=minbase bookworm $root $mirror"
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
# The security and update suites, as a real machine has them.
cat > "$root/etc/apt/sources.list" <<SOURCES
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
SOURCES
cp /etc/resolv.conf "$root/etc/resolv.conf"

for m in proc sys dev dev/pts; do
  mkdir -p "$root/$m"
  # A run that was killed cannot have unmounted: start from a bare root.
  if mountpoint -q "$root/$m"; then umount -l "$root/$m"; fi
  case "$m" in
    proc) mount -t proc proc "$root/proc" ;;
    sys) mount -t sysfs sys "$root/sys" ;;
    *) mount --bind "/$m" "$root/$m" ;;
  esac
  mounted+=("$root/$m")
done

# The repository as committed, not the work tree with its build folder.
rm -rf "$root/root/quarn"
git -C "$here" archive --format=tar --prefix=quarn/ HEAD | tar -x -C "$root/root"

echo "== chroot: bash tools/test.sh"
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
  bash -c 'cd /root/quarn && bash tools/test.sh'
echo "== fresh machine: tools/test.sh passed"
