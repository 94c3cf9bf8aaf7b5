# Shared by the golden runners: checks a case's "expected_files" list against the folder the
# case ran in. Lines are "name" (must exist) or "!name" (must not exist).
# Usage: check_expected_files <case folder> <work folder>; returns 1 when a line fails.
check_expected_files() {
  local list="$1/expected_files" work=$2 line failed=0
  [ -f "$list" ] || return 0
  while IFS= read -r line || [ -n "$line" ]; do
    [ -z "$line" ] && continue
    if [ "${line#!}" != "$line" ]; then
      [ -e "$work/${line#!}" ] && { echo "--- $line: file exists"; failed=1; }
    else
      [ -e "$work/$line" ] || { echo "--- $line: file missing"; failed=1; }
    fi
  done < "$list"
  return $failed
}
