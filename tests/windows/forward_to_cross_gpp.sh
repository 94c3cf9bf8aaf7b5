#!/bin/bash
# The Unix half of forwarding_gpp.c: runs the cross compiler named in "<this script>.gxx" on the
# arguments of the request file $1 (a Z:\ path, one argument per line), with their Windows paths
# turned into Unix ones, and writes its exit code to the request's ".done" file.
unix_path() {
  local p=${1#Z:}
  printf '%s' "${p//\\//}"
}
request=$(unix_path "$1")
read -r cross <"$0.gxx"
args=()
while IFS= read -r a || [ -n "$a" ]; do
  a=${a%$'\r'}
  case $a in
    Z:\\*) args+=("$(unix_path "$a")") ;;
    -IZ:\\*) args+=("-I$(unix_path "${a#-I}")") ;;
    *) args+=("$a") ;;
  esac
done <"$request"
"$cross" "${args[@]}" >"$request.log" 2>&1
# Written by the shell itself: the PATH that Wine hands a Unix process may hold no tools.
printf '%s\n' "$?" >"${request%.request}.done"
