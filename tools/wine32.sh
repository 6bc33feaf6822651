#!/usr/bin/env bash
# Makes 32-bit Windows programs run here under 32-bit Wine, idempotently, saying what it does.
# Where the kernel runs no 32-bit code of its own, 32-bit programs run under CPU emulation: qemu-user
# 8 or later (from bookworm-backports: 7.2 cannot start Wine), registered for i386 programs through
# binfmt_misc, and only when a 32-bit program does not run natively.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
say() { echo "wine32: $*"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  say "adding the i386 architecture"
  dpkg --add-architecture i386
  apt-get update -qq
fi
if ! installed wine32:i386; then
  say "installing wine32 (i386)"
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends wine32:i386 > /dev/null
fi
loader=/usr/lib/wine/wine
if "$loader" --version > /dev/null 2>&1; then
  say "32-bit programs run natively"
  exit 0
fi
version=$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null | sed -e 's/^[0-9]*://' -e 's/[.].*//') || true
if [ -z "$version" ] || [ "$version" -lt 8 ]; then
  if ! grep -rqs 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d; then
    say "adding Debian's bookworm-backports suite"
    printf '%s\n' 'Types: deb' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm-backports' 'Components: main' \
      'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' > /etc/apt/sources.list.d/backports.sources
  fi
  say "installing qemu-user from bookworm-backports"
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends -t bookworm-backports qemu-user > /dev/null
fi
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
  say "mounting binfmt_misc"
  mount -t binfmt_misc binfmt_misc "$binfmt"
fi
if [ ! -e "$binfmt/qemu-i386" ]; then
  say "registering qemu-i386 for i386 programs"
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  echo ":qemu-i386:M::$magic:$mask:$(command -v qemu-i386):F" > "$binfmt/register"
fi
"$loader" --version > /dev/null 2>&1 || { say "32-bit Wine does not start"; exit 1; }
say "32-bit programs run under qemu-i386 $(qemu-i386 --version | head -n 1 | awk '{print $3}')"
