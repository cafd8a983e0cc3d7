#!/usr/bin/env bash
# The suite's main job: runs the built programs on the bundled example instances and
# shows each input and what each program prints. An example <room>/examples/NAME.in is
# given to the program NAME and to every program NAME-* (rangexor.in: rangexor-a .. -e).
# Usage: demo.sh BIN_DIR SOURCE_DIR
set -u
bin=$1
src=$2
status=0
for example in "$src"/*/examples/*.in; do
    [ -e "$example" ] || continue
    name=$(basename "$example" .in)
    echo "==== ${example#"$src"/}"
    sed 's/^/   | /' "$example" | head -n 12
    for program in "$bin/$name" "$bin/$name"-*; do
        [ -x "$program" ] || continue
        echo "-- $(basename "$program") prints:"
        "$program" < "$example" | head -n 20
        rc=${PIPESTATUS[0]}
        if [ "$rc" -ne 0 ]; then
            echo "!! $(basename "$program") exited with status $rc"
            status=1
        fi
    done
    echo
done
exit $status
