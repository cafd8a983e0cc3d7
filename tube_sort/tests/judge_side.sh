#!/bin/sh
# Plays a judge's side with tube-check as the checker of tube-sort's test data: writes the
# data with instance-gen --testdata, then for every test runs the contestants (tube-sort
# itself, the same answer after blank lines, and tube-sort through a planted fault that
# breaks its last move) and asks tube-check in its three forms, both judge conventions:
#   tube-check --validator INPUT ANSWER FEEDBACK_DIR [ARG...] < OUTPUT   42 / 43, message
#                                                                        in judgemessage.txt
#   tube-check INPUT OUTPUT ANSWER                                       0 / 1 (3 for its own fault)
#   tube-check INPUT OUTPUT                                              0 / 1
# and for the judge-side faults (the judge's answer invalid or missing, a feedback folder
# that is missing): 1 from the output validator and 3 from the checker, never an accept.
# Usage: judge_side.sh BIN_DIR   (the folder holding tube-check, tube-sort, instance-gen
# and planted-tube-wrong-last-target)
set -u
bin=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tube-judge.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# expect STATUS WHAT COMMAND...: runs the command and checks its exit status.
expect() {
    want=$1
    what=$2
    shift 2
    "$@"
    got=$?
    [ "$got" -eq "$want" ] || fail "$what: status $got, expected $want"
}

"$bin/instance-gen" --testdata "$work/data" tube-sort > /dev/null || { echo "FAIL: instance-gen --testdata"; exit 1; }

tests=0
for input in "$work"/data/sample/*.in "$work"/data/secret/*.in; do
    tests=$((tests + 1))
    name=${input%.in}
    answer=$name.ans
    feedback=$work/feedback
    rm -rf "$feedback" && mkdir "$feedback"

    # A right answer: tube-sort's own, run again as a contestant, and the same after blank
    # lines, which every form ignores.
    "$bin/tube-sort" < "$input" > "$work/right.out"
    { printf '\n \n'; cat "$work/right.out"; } > "$work/blanks.out"
    expect 42 "$name: validator on a right answer" \
        "$bin/tube-check" --validator "$input" "$answer" "$feedback" < "$work/right.out"
    message=$(cat "$feedback/judgemessage.txt")
    case $message in
        "valid: "*" moves") ;;
        *) fail "$name: judge message '$message'" ;;
    esac
    [ "$(wc -l < "$feedback/judgemessage.txt")" -eq 1 ] || fail "$name: the judge message is not one line"
    # Arguments a judge adds after the feedback folder are ignored.
    expect 42 "$name: validator with extra arguments" \
        "$bin/tube-check" --validator "$input" "$answer" "$feedback/" case_sensitive space_change_sensitive < "$work/right.out"
    expect 0 "$name: checker on a right answer" "$bin/tube-check" "$input" "$work/right.out" "$answer" > /dev/null
    expect 0 "$name: two files on a right answer" "$bin/tube-check" "$input" "$work/right.out" > /dev/null
    expect 42 "$name: validator after blank lines" \
        "$bin/tube-check" --validator "$input" "$answer" "$feedback" < "$work/blanks.out"
    expect 0 "$name: checker after blank lines" "$bin/tube-check" "$input" "$work/blanks.out" "$answer" > /dev/null
    expect 0 "$name: two files after blank lines" "$bin/tube-check" "$input" "$work/blanks.out" > /dev/null

    # A wrong answer: the last move sent elsewhere (from four moves up), or the last line dropped.
    "$bin/planted-tube-wrong-last-target" < "$work/right.out" > "$work/wrong.out"
    if cmp -s "$work/right.out" "$work/wrong.out"; then
        sed '$d' "$work/right.out" > "$work/wrong.out"
    fi
    # Into the folder that holds the right answer's message: the message is written anew.
    expect 43 "$name: validator on a wrong answer" \
        "$bin/tube-check" --validator "$input" "$answer" "$feedback" < "$work/wrong.out"
    [ "$(wc -l < "$feedback/judgemessage.txt")" -eq 1 ] || fail "$name: the judge message is not one line"
    case $(cat "$feedback/judgemessage.txt") in
        "valid: "* | "") fail "$name: judge message for a wrong answer '$(cat "$feedback/judgemessage.txt")'" ;;
    esac
    expect 1 "$name: checker on a wrong answer" "$bin/tube-check" "$input" "$work/wrong.out" "$answer" 2> /dev/null
    expect 1 "$name: two files on a wrong answer" "$bin/tube-check" "$input" "$work/wrong.out" 2> /dev/null
done
[ "$tests" -ge 10 ] || fail "only $tests tests in the data"

# The judge's own faults are no verdict on the contestant.
input=$work/data/sample/01-tube-sort.in
"$bin/tube-sort" < "$input" > "$work/right.out"
"$bin/planted-tube-wrong-last-target" < "$work/right.out" > "$work/bad.ans"
expect 1 "validator with an invalid judge's answer" \
    "$bin/tube-check" --validator "$input" "$work/bad.ans" "$work" < "$work/right.out" 2> "$work/err"
grep -q "^tube-check: cannot judge: the judge's answer" "$work/err" || fail "validator: $(cat "$work/err")"
expect 3 "checker with an invalid judge's answer" \
    "$bin/tube-check" "$input" "$work/right.out" "$work/bad.ans" 2> "$work/err"
grep -q "^tube-check: cannot judge: the judge's answer" "$work/err" || fail "checker: $(cat "$work/err")"
expect 3 "checker with a missing judge's answer" "$bin/tube-check" "$input" "$work/right.out" "$work/nosuch" 2> /dev/null
expect 1 "validator with a missing judge's answer" \
    "$bin/tube-check" --validator "$input" "$work/nosuch" "$work" < "$work/right.out" 2> /dev/null
expect 1 "validator with no feedback folder" \
    "$bin/tube-check" --validator "$input" "${input%.in}.ans" "$work/nosuch" < "$work/right.out" 2> /dev/null
expect 2 "validator without its operands" "$bin/tube-check" --validator "$input" 2> /dev/null

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "tube-check as a judge's checker: $tests tests, three forms, both conventions"
