#!/usr/bin/env bash
# Compiles the locales the reliability checks run under into a folder of their own, so that no
# system locale needs installing: point LOCPATH at the folder to use them.
#   tools/setup-locales.sh DIR [LOCALE...]     (default: de_DE.UTF-8 ar_SA.UTF-8 ja_JP.UTF-8)
# Needs the locale sources of Debian's `locales` package (/usr/share/i18n/locales).
set -euo pipefail
dir=${1:?usage: tools/setup-locales.sh DIR [LOCALE...]}
shift
locales=("$@")
[ ${#locales[@]} -gt 0 ] || locales=(de_DE.UTF-8 ar_SA.UTF-8 ja_JP.UTF-8)
[ -d /usr/share/i18n/locales ] || { echo "no locale sources: install Debian's locales package" >&2; exit 2; }
mkdir -p "$dir"
for name in "${locales[@]}"; do
  [ -f "$dir/$name/LC_CTYPE" ] && continue
  # localedef warns about details of some locale sources yet writes them; the test below decides.
  localedef -i "${name%%.*}" -f "${name#*.}" "$dir/$name" >/dev/null 2>&1 || true
  [ -f "$dir/$name/LC_CTYPE" ] || { echo "could not compile the locale $name" >&2; exit 1; }
done
for name in "${locales[@]}"; do
  # `locale` only warns when it cannot load one.
  complaint=$(LOCPATH="$dir" LC_ALL="$name" locale charmap 2>&1 >/dev/null || true)
  [ -z "$complaint" ] || { echo "the locale $name does not load: $complaint" >&2; exit 1; }
done
