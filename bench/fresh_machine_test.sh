#!/usr/bin/env bash
# Times ./test as CI runs it on a fresh machine: a clean clone of this
# repository's HEAD in a Debian 12 root of its own that holds only what a new
# machine of ours comes with (the compilers, CMake, GoogleTest and the tools
# below), so the packages ./test installs come from Debian's archive again.
#
# With --bare it times `./run --help` instead, in a root that holds Debian's
# minimal system alone, as a newcomer's machine would.
#
#   bench/fresh_machine_test.sh [ROOT]          (default: /var/tmp/versaro-fresh-root)
#   bench/fresh_machine_test.sh --bare [ROOT]   (default: /var/tmp/versaro-bare-root)
#
# Needs root (debootstrap, chroot, bind mounts of /proc, /sys and /dev, so that
# FUSE and Wine work inside). The first run makes ROOT and keeps a pristine
# copy beside it (ROOT.pristine); every run starts from a copy of that. It
# prints the command's own output, and its wall time at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
if [ "${1:-}" = --bare ]; then
    shift
    root=${1:-/var/tmp/versaro-bare-root}
    preinstalled=()
    command=(./run --help)
else
    root=${1:-/var/tmp/versaro-fresh-root}
    # What a new machine of ours has before any project installs a thing.
    preinstalled=(g++ cmake googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy cppcheck
                  clangd bear gdb valgrind heaptrack git python3 make ca-certificates procps)
    command=(.ci/run)
fi
pristine=$root.pristine

# Recursively: the FUSE tests mount fusectl under sys.
unmount_all() {
    for d in dev/pts dev sys proc; do
        mountpoint -q "$root/$d" && umount -R "$root/$d"
    done
    return 0
}
trap unmount_all EXIT

if [ ! -d "$pristine" ]; then
    command -v debootstrap >/dev/null || apt-get install -y -q debootstrap
    debootstrap --variant=minbase bookworm "$pristine" http://deb.debian.org/debian
    cp /etc/resolv.conf "$pristine/etc/resolv.conf"
    # The same archive as this machine's: the release, its updates, security.
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        cp /etc/apt/sources.list.d/debian.sources "$pristine/etc/apt/sources.list.d/"
        rm -f "$pristine/etc/apt/sources.list"
    fi
    for d in proc sys dev dev/pts; do mount --bind "/$d" "$pristine/$d"; done
    chroot "$pristine" apt-get update -q
    if [ ${#preinstalled[@]} -gt 0 ]; then
        chroot "$pristine" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${preinstalled[@]}"
    fi
    chroot "$pristine" apt-get clean
    for d in dev/pts dev sys proc; do umount -R "$pristine/$d"; done
fi

unmount_all
rm -rf --one-file-system "$root"
cp -ax "$pristine" "$root"
git clone -q "$repo" "$root/root/versaro"
for d in proc sys dev dev/pts; do mount --bind "/$d" "$root/$d"; done
start=$SECONDS
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 bash -c 'cd /root/versaro && exec "$@"' bash "${command[@]}"
echo "== ${command[*]} on a fresh machine, packages included: $((SECONDS - start)) s"
