#!/usr/bin/env bash
# Coverage-guided fuzzing of every program with AFL++, over an ASan + UBSan build.
#
#   scripts/fuzz.sh [SECONDS] [TARGET ...]      fuzz each target SECONDS (default 180)
#   scripts/fuzz.sh corpus [TARGET ...]         regather and minimise the seed corpora
#   scripts/fuzz.sh case TARGET FILE NAME TEXT  minimise a finding into the corpus
#   scripts/fuzz.sh report [TARGET ...]         the table of the last run again
#
# Targets are the lines of fuzz/targets (all of them by default). Installs what is missing
# (afl++, clang, the build tools), builds into build/fuzz/ and runs as many targets at once
# as the CPU affinity it is started with allows, one per core (`taskset -c 8-14
# scripts/fuzz.sh` uses cores 8 to 14). Each input may take 2 s and 2 GiB; a longer run is
# a hang, more memory a crash. Output: build/fuzz/out/<target>/ (AFL's queue, crashes,
# hangs) and a table of executions, paths, crashes, hangs and breaches: queue inputs that
# fail fuzz-replay (the exit-status contract, the tests' oracles, the programs that must
# agree). Exits 1 when any target found a crash, a hang or a breach.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
fuzz=$root/fuzz
build=$root/build/fuzz
bin=$build/bin

die() { echo "fuzz.sh: $*" >&2; exit 2; }

install_missing() { bash "$root/scripts/install-missing.sh" afl++ clang g++ cmake make python3 "$@"; }

cpus() { python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))'; }

# The fuzz build: every program instrumented by AFL++'s clang wrapper, with ASan + UBSan;
# no tests, no benchmarks; fuzz-replay, which holds the queue to the judges afterwards.
build_fuzz() {
    mkdir -p "$build"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=afl-clang-fast -DCMAKE_CXX_COMPILER=afl-clang-fast++ \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
        -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined \
        -DSUITE_TESTS=OFF -DSUITE_BENCH=OFF >"$build/configure.log" 2>&1 \
        || { cat "$build/configure.log"; die "configure failed"; }
    cmake --build "$build" -j "$(nproc)" --target all fuzz-replay >"$build/build.log" 2>&1 \
        || { tail -n 40 "$build/build.log"; die "build failed"; }
}

# What AFL++ and the sanitizers need: a sanitizer report aborts (AFL sees a crash), an
# allocation that cannot be had fails as new does (the program must report it), more than
# 2 GiB resident is a crash. Leak checks are left to the replay tests (they cost 10x here).
fuzz_env() {
    export AFL_SKIP_CPUFREQ=1 AFL_NO_UI=1 AFL_QUIET=1
    export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1:hard_rss_limit_mb=2048
    export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:symbolize=0
    # A core pattern that pipes to a crash handler only delays AFL's view of a crash.
    if [ "$(head -c 1 /proc/sys/kernel/core_pattern 2>/dev/null)" = "|" ]; then
        export AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
    fi
}

# Targets: fields of fuzz/targets by name.
declare -A max_bytes dict command
all_targets=()
while read -r name max dictionary program args; do
    case $name in ''|'#'*) continue ;; esac
    all_targets+=("$name")
    max_bytes[$name]=$max
    dict[$name]=$dictionary
    command[$name]="$program${args:+ $args}"
done <"$fuzz/targets"

pick_targets() {
    targets=("$@")
    [ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
    local t
    for t in "${targets[@]}"; do
        [ -n "${max_bytes[$t]:-}" ] || die "no target $t in fuzz/targets (targets: ${all_targets[*]})"
    done
}

# The target's command line as an array: its program in build/fuzz/bin, paths under fuzz/.
target_argv() {
    local word first=1
    argv=()
    for word in ${command[$1]}; do
        if [ $first = 1 ]; then argv+=("$bin/$word"); first=0
        elif [ "$word" = "@@" ]; then argv+=("@@")
        else argv+=("$fuzz/$word"); fi
    done
}

# Corpus files of a target (not the .desc files that describe findings and edges).
corpus_files() {
    find "$fuzz/corpus/$1" -maxdepth 1 -type f ! -name '*.desc' ! -name '.*' 2>/dev/null | sort
}

stat_of() { sed -n "s/^$2 *: *//p" "$build/out/$1/default/fuzzer_stats" 2>/dev/null || true; }

run_fuzz() {
    local seconds=$1; shift
    pick_targets "$@"
    install_missing
    build_fuzz
    fuzz_env
    local free=($(cpus)) t
    echo "fuzzing ${#targets[@]} targets, ${seconds} s each, on cores ${free[*]}"

    declare -A core_of
    local pid done_pid running=0
    for t in "${targets[@]}"; do
        while [ ${#free[@]} -eq 0 ]; do
            wait -n -p done_pid || true
            free+=("${core_of[$done_pid]}")
            unset "core_of[$done_pid]"
        done
        local core=${free[0]}
        free=("${free[@]:1}")
        local seeds=$build/seeds/$t
        rm -rf "$seeds" "$build/out/$t"
        mkdir -p "$seeds" "$build/out"
        local f
        while read -r f; do
            [ -n "$f" ] && cp "$f" "$seeds/"
        done < <(corpus_files "$t")
        [ -n "$(ls -A "$seeds")" ] || printf '0\n' >"$seeds/zero"
        target_argv "$t"
        local dicts=(-x "$fuzz/dict/numbers.dict")
        [ -f "$root/${dict[$t]}" ] && dicts+=(-x "$root/${dict[$t]}")
        echo "  $t on core $core"
        afl-fuzz -i "$seeds" -o "$build/out/$t" -b "$core" -m none -t 2000 -G "${max_bytes[$t]}" \
            -V "$seconds" "${dicts[@]}" -- "${argv[@]}" >"$build/out/$t.log" 2>&1 &
        core_of[$!]=$core
    done
    wait || true
    report
}

# The table of the last run of each target in `targets`.
report() {
    # Every input the fuzzer kept is replayed by fuzz-replay too (a wrong status, a second
    # error line or a wrong answer is no crash, so AFL does not see it).
    unset ASAN_OPTIONS UBSAN_OPTIONS
    local found=0
    printf '\n%-18s %11s %7s %6s %6s %8s %6s %9s  %s\n' target execs exec/s paths new crashes hangs breaches findings
    for t in "${targets[@]}"; do
        local execs speed paths new crashes hangs breaches verdict
        execs=$(stat_of "$t" execs_done); speed=$(stat_of "$t" execs_per_sec)
        paths=$(stat_of "$t" corpus_count); new=$(stat_of "$t" corpus_found)
        crashes=$(stat_of "$t" saved_crashes); hangs=$(stat_of "$t" saved_hangs)
        if [ -z "$execs" ]; then
            printf '%-18s did not run: see %s\n' "$t" "build/fuzz/out/$t.log"
            found=1
            continue
        fi
        breaches=$("$bin/fuzz-replay" --timeout 10000 "$t" "$build/out/$t/default/queue" \
            >"$build/out/$t.replay.log" 2>&1 && echo 0 || grep -c '^FAIL' "$build/out/$t.replay.log" || true)
        verdict="no fault"
        if [ "$crashes" != 0 ] || [ "$hangs" != 0 ] || [ "$breaches" != 0 ]; then
            verdict="FAULTS: build/fuzz/out/$t/default/{crashes,hangs}, $t.replay.log"
            found=1
        fi
        printf '%-18s %11s %7.0f %6s %6s %8s %6s %9s  %s\n' "$t" "$execs" "$speed" "$paths" "$new" \
            "$crashes" "$hangs" "$breaches" "$verdict"
    done
    echo "(paths: inputs in the queue; new: found by this run beyond the seeds;"
    echo " breaches: queue inputs that fail the replay: contract, oracle or siblings)"
    return $found
}

# Gathers every input the tests give the programs (support::collect), adds the examples,
# the current corpus and the queue of the last fuzz run, and keeps a minimal set with the
# same coverage (afl-cmin). Described inputs (findings and edges) always stay, beside it.
run_corpus() {
    pick_targets "$@"
    install_missing libgtest-dev libgmock-dev
    build_fuzz
    fuzz_env
    local gathered=$build/gathered
    rm -rf "$gathered"
    mkdir -p "$gathered"
    echo "gathering the inputs of the tests (release build)"
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release >/dev/null &&
        SUITE_CORPUS_DIR=$gathered ctest --preset release -LE 'slow|fuzz' >"$build/gather.log" 2>&1) \
        || { tail -n 30 "$build/gather.log"; die "the tests failed while gathering"; }

    local t
    for t in "${targets[@]}"; do
        local program=${command[$t]%% *} pool=$build/pool/$t min=$build/min/$t
        rm -rf "$pool" "$min"
        mkdir -p "$pool" "$fuzz/corpus/$t"
        local sources=("$gathered/$t" "$gathered/$program" "$build/out/$t/default/queue")
        case $t in tube-check-puzzle) sources+=("$gathered/tube-sort") ;; esac
        local src f
        for src in "${sources[@]}"; do
            [ -d "$src" ] && find "$src" -maxdepth 1 -type f -size -"$((max_bytes[$t] + 1))"c -exec cp {} "$pool/" \;
        done
        while read -r f; do
            cp "$f" "$pool/example-$(basename "$f")"
        done < <(python3 "$root/scripts/examples.py" inputs "$program")
        while read -r f; do
            [ -n "$f" ] && [ ! -f "$f.desc" ] && cp "$f" "$pool/"
        done < <(corpus_files "$t")
        case $t in tube-check-moves) cp "$fuzz/partner/tube-sort.moves" "$pool/" ;; esac
        target_argv "$t"
        afl-cmin -i "$pool" -o "$min" -m none -t 2000 -- "${argv[@]}" >"$build/pool/$t.cmin.log" 2>&1 \
            || { tail -n 20 "$build/pool/$t.cmin.log"; die "afl-cmin failed for $t"; }
        while read -r f; do
            [ -n "$f" ] && [ ! -f "$f.desc" ] && rm "$f"
        done < <(corpus_files "$t")
        for f in "$min"/*; do
            cp "$f" "$fuzz/corpus/$t/$(sha1sum <"$f" | cut -c 1-16)"
        done
        echo "  $t: $(ls "$pool" | wc -l) inputs -> $(corpus_files "$t" | wc -l) in fuzz/corpus/$t"
    done
}

# A finding becomes a case: fuzz/corpus/TARGET/found-NAME (minimised with afl-tmin,
# keeping what the input does to the instrumented program) and found-NAME.desc.
run_case() {
    [ $# -eq 4 ] || die "usage: scripts/fuzz.sh case TARGET FILE NAME DESCRIPTION"
    local t=$1 file=$2 name=$3 text=$4
    pick_targets "$t"
    [ -f "$file" ] || die "no file $file"
    install_missing
    [ -x "$bin/${command[$t]%% *}" ] || build_fuzz
    fuzz_env
    target_argv "$t"
    mkdir -p "$fuzz/corpus/$t"
    local out=$fuzz/corpus/$t/found-$name
    afl-tmin -i "$file" -o "$out" -m none -t 2000 -- "${argv[@]}" >"$build/tmin.log" 2>&1 \
        || { tail -n 20 "$build/tmin.log"; die "afl-tmin failed"; }
    printf '%s\n' "$text" >"$out.desc"
    echo "$out ($(wc -c <"$out") bytes): $text"
}

case ${1:-} in
    corpus) shift; run_corpus "$@" ;;
    case) shift; run_case "$@" ;;
    report) shift; pick_targets "$@"; report ;;
    -h|--help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//' ;;
    ''|*[!0-9]*) run_fuzz 180 "$@" ;;
    *) seconds=$1; shift; run_fuzz "$seconds" "$@" ;;
esac
