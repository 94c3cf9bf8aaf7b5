#!/usr/bin/env bash
# A source path that names a device or a pipe: the source stage rejects only directories and then
# reads the stream to its end, so /dev/zero or /dev/urandom is read until memory runs out and a
# FIFO without a writer blocks forever in open. Expected: "Error: Cannot open '<path>'" and exit
# code 1 (the library loader already reads regular files only).
#   driver_source_not_regular.sh <kelvo6c> [seconds]
set -u
compiler=$(realpath "$1")
limit=${2:-10}
work=$(mktemp -d)
mkfifo "$work/pipe.kelvo"
for source in /dev/zero /dev/urandom "$work/pipe.kelvo"; do
    timeout "$limit" env PATH= "$compiler" "$source" > "$work/out.txt" 2>&1
    rc=$?
    echo "$source: exit code $rc (124 = still running after ${limit}s)"
done
rm -rf "$work"
