#!/bin/sh
# Runs a command and passes only when it exits with the given status.
want=$1
shift
"$@"
got=$?
if [ "$got" -ne "$want" ]; then
  echo "exit status $got, expected $want"
  exit 1
fi
