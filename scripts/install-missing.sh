#!/usr/bin/env bash
# scripts/install-missing.sh PACKAGE ...: installs with apt-get those of the named
# Debian packages that are not installed yet, and does nothing when all are. What
# .ci/run and scripts/fuzz.sh need on a fresh machine.
set -euo pipefail

missing=()
for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
