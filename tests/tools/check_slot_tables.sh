#!/usr/bin/env bash
# docs/interfaces.md against the headers it names: every slot row of a table
# names the operation that the header declares in that slot of that class,
# every operation a header declares (reserved slots aside) has its row, and
# each class numbers its slots one after the other. Prints the differences.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
doc="$root/docs/interfaces.md"

documented=$(awk '
  /^`[^`]+\.h`$/ { header = substr($0, 2, length($0) - 2); next }
  /^\*\*[A-Za-z0-9_]+\*\*$/ { class = substr($0, 3, length($0) - 4); next }
  /^\| *[0-9]+ *\| *`[A-Za-z0-9_]+` *\|/ {
    split($0, cell, "|")
    slot = cell[2]; gsub(/[ `]/, "", slot)
    name = cell[3]; gsub(/[ `]/, "", name)
    print header "|" class "|" slot "|" name
  }' "$doc" | sort)

headers=$(printf '%s\n' "$documented" | cut -d'|' -f1 | sort -u)
declared=""
status=0
for header in $headers; do
  if [[ ! -f "$root/$header" ]]; then
    echo "docs/interfaces.md names $header, which does not exist"
    status=1
    continue
  fi
  lines=$(awk -v header="$header" '
    /^(class|struct) [A-Za-z0-9_]+/ { class = $2; sub(/[^A-Za-z0-9_].*/, "", class); last = -1 }
    /\/\* *[0-9]+ *\*\/ *virtual/ {
      slot = $0; sub(/^[^0-9]*/, "", slot); sub(/[^0-9].*/, "", slot)
      name = $0; sub(/\(.*/, "", name); sub(/.*[^A-Za-z0-9_]/, "", name)
      if (last >= 0 && slot != last + 1) print "NUMBERING|" header "|" class "|" slot
      last = slot
      if (name !~ /^Reserved/) print header "|" class "|" slot "|" name
    }' "$root/$header")
  declared+="$lines"$'\n'
done
declared=$(printf '%s' "$declared" | sed '/^$/d' | sort)

if grep -q '^NUMBERING' <<<"$declared"; then
  grep '^NUMBERING' <<<"$declared" | sed 's/^NUMBERING|/slot numbers out of order: /'
  status=1
fi
declared=$(grep -v '^NUMBERING' <<<"$declared" || true)
missing=$(comm -23 <(printf '%s\n' "$documented") <(printf '%s\n' "$declared"))
undocumented=$(comm -13 <(printf '%s\n' "$documented") <(printf '%s\n' "$declared"))
if [[ -n "$missing" ]]; then
  echo "rows of docs/interfaces.md that no header declares:"
  printf '  %s\n' $missing
  status=1
fi
if [[ -n "$undocumented" ]]; then
  echo "slots the headers declare that docs/interfaces.md lacks:"
  printf '  %s\n' $undocumented
  status=1
fi
[[ $status -eq 0 ]] && echo "$(wc -l <<<"$documented") slot rows match their headers"
exit $status
