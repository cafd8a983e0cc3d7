#!/usr/bin/env bash
# Coverage-guided fuzzing of every program with AFL++, over an ASan + UBSan build.
#
#   scripts/fuzz.sh [SECONDS] [TARGET ...]      fuzz each target SECONDS (default 180)
#   scripts/fuzz.sh corpus [TARGET ...]         regather and minimise the seed corpora
#   scripts/fuzz.sh case TARGET FILE NAME TEXT  minimise a finding into the corpus
#   scripts/fuzz.sh report [TARGET ...]         the table of the last run again
#
# Targets are the lines of the rooms' problem/fuzz.targets (all of them by default).
# Installs what is missing (afl++, clang, the build tools), builds into build/fuzz/ and
# runs as many targets at once as the CPU affinity it is started with allows, one per
# core (`taskset -c 8-14 scripts/fuzz.sh` uses cores 8 to 14). Each input may take 2 s and
# 2 GiB; a longer run is a hang, more memory a crash. Output: build/fuzz/out/<target>/ (AFL's queue, crashes,
# hangs); a run first moves the previous run of its targets to build/fuzz/runs/<time>/.
# Then every queue is replayed (fuzz-replay, on all those cores at once) and a table of
# executions, paths, crashes, hangs and breaches is printed and saved (one row per target,
# build/fuzz/out/<target>.row, which `report` prints): breaches are queue inputs that fail
# fuzz-replay (the exit-status contract, the tests' oracles, the programs that must
# agree). Exits 1 when any target found a crash, a hang or a breach. `case` minimises a
# crash or a hang with afl-tmin and a breach with the replay itself (shrink_breach.py).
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

# Targets: fields of the rooms' problem/fuzz.targets by name.
declare -A max_bytes dict command
all_targets=()
while read -r name max dictionary program args; do
    case $name in ''|'#'*) continue ;; esac
    all_targets+=("$name")
    max_bytes[$name]=$max
    dict[$name]=$dictionary
    command[$name]="$program${args:+ $args}"
done < <(cat "$root"/*/problem/fuzz.targets)

pick_targets() {
    targets=("$@")
    [ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
    local t
    for t in "${targets[@]}"; do
        [ -n "${max_bytes[$t]:-}" ] || die "no target $t in the rooms' problem/fuzz.targets (targets: ${all_targets[*]})"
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

# Moves the last run of each target in `targets` (its AFL output, log, replay log and
# row) to build/fuzz/runs/<time>/, so that a new run never deletes it.
keep_previous_runs() {
    local when t f kept=""
    when=$(date +%Y-%m-%d-%H%M%S)
    for t in "${targets[@]}"; do
        for f in "$build/out/$t" "$build/out/$t.log" "$build/out/$t.replay.log" "$build/out/$t.row"; do
            if [ -e "$f" ]; then
                mkdir -p "$build/runs/$when"
                mv "$f" "$build/runs/$when/"
                kept=1
            fi
        done
    done
    if [ -n "$kept" ]; then echo "the previous run of these targets is kept in build/fuzz/runs/$when/"; fi
}

run_fuzz() {
    local seconds=$1; shift
    case $seconds in ''|*[!0-9]*|0*) die "SECONDS must be a whole number of seconds, at least 1 (not '$seconds')" ;; esac
    pick_targets "$@"
    keep_previous_runs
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
        rm -rf "$seeds"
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
    replay_all
    report
}

# Replays the queue of target $1 (a wrong status, a second error line or a wrong answer is
# no crash, so AFL does not see it) and saves its row of the table in build/fuzz/out/$1.row.
replay_one() {
    local t=$1 execs speed paths new crashes hangs breaches verdict
    execs=$(stat_of "$t" execs_done); speed=$(stat_of "$t" execs_per_sec)
    paths=$(stat_of "$t" corpus_count); new=$(stat_of "$t" corpus_found)
    crashes=$(stat_of "$t" saved_crashes); hangs=$(stat_of "$t" saved_hangs)
    if [ -z "$execs" ]; then
        printf '%-18s did not run: see %s\n' "$t" "build/fuzz/out/$t.log" >"$build/out/$t.row"
        return
    fi
    breaches=$("$bin/fuzz-replay" --timeout 10000 --bin "$bin" "$t" "$build/out/$t/default/queue" \
        >"$build/out/$t.replay.log" 2>&1 && echo 0 || grep -c '^FAIL' "$build/out/$t.replay.log" || true)
    verdict="no fault"
    if [ "$crashes" != 0 ] || [ "$hangs" != 0 ] || [ "$breaches" != 0 ]; then
        verdict="FAULTS: build/fuzz/out/$t/default/{crashes,hangs}, $t.replay.log"
    fi
    printf '%-18s %11s %7.0f %6s %6s %8s %6s %9s  %s\n' "$t" "$execs" "$speed" "$paths" "$new" \
        "$crashes" "$hangs" "$breaches" "$verdict" >"$build/out/$t.row"
}

# The replay of every target in `targets`, as many at once as there are cores to run on.
replay_all() {
    unset ASAN_OPTIONS UBSAN_OPTIONS
    local slots t
    slots=$(cpus | wc -w)
    echo "replaying the queues on $slots cores"
    for t in "${targets[@]}"; do
        while [ "$(jobs -rp | wc -l)" -ge "$slots" ]; do wait -n || true; done
        replay_one "$t" &
    done
    wait || true
}

# The table of the last run of each target in `targets`, from the saved rows.
report() {
    local found=0 t
    printf '\n%-18s %11s %7s %6s %6s %8s %6s %9s  %s\n' target execs exec/s paths new crashes hangs breaches findings
    for t in "${targets[@]}"; do
        if [ ! -f "$build/out/$t.row" ]; then
            printf '%-18s no saved run: run scripts/fuzz.sh first\n' "$t"
            found=1
            continue
        fi
        cat "$build/out/$t.row"
        if grep -q -e 'FAULTS' -e 'did not run' "$build/out/$t.row"; then found=1; fi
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
    # The presets fix no job count: as many as the cores this runs on, unless set.
    export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
    export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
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

# A finding becomes a case: fuzz/corpus/TARGET/found-NAME and found-NAME.desc. A crash or
# a hang (AFL's crashes/ or hangs/, or what the replay sees as one) is minimised with
# afl-tmin, which keeps what the input does to the instrumented program; any other breach
# with shrink_breach.py, whose test is the replay itself: a smaller input is kept only
# when fuzz-replay still fails on it with the same kind of fault.
run_case() {
    [ $# -eq 4 ] || die "usage: scripts/fuzz.sh case TARGET FILE NAME DESCRIPTION"
    local t=$1 file=$2 name=$3 text=$4
    pick_targets "$t"
    [ -f "$file" ] || die "no file $file"
    case $name in ''|*/*) die "NAME must be a file name (not '$name')" ;; esac
    if [ ! -x "$bin/${command[$t]%% *}" ] || [ ! -x "$bin/fuzz-replay" ]; then
        install_missing
        build_fuzz
    fi
    mkdir -p "$fuzz/corpus/$t"
    local out=$fuzz/corpus/$t/found-$name fault
    fault=$(unset ASAN_OPTIONS UBSAN_OPTIONS; "$bin/fuzz-replay" --timeout 10000 --bin "$bin" "$t" "$file" 2>&1 |
        sed -n 's/^FAIL [^ ]* .*: //p' | head -n 1 || true)
    case "$file" in */crashes/*|*/hangs/*) fault="AFL's ${fault:-crash or hang}" ;; esac
    case $fault in
        '')
            die "$file passes fuzz-replay $t and is no crash or hang: nothing to keep" ;;
        *"killed by signal"*|*"sanitizer report"*|*"still running"*|"AFL's "*)
            install_missing
            fuzz_env
            target_argv "$t"
            afl-tmin -i "$file" -o "$out" -m none -t 2000 -- "${argv[@]}" >"$build/tmin.log" 2>&1 \
                || { tail -n 20 "$build/tmin.log"; die "afl-tmin failed"; } ;;
        *)
            (unset ASAN_OPTIONS UBSAN_OPTIONS; python3 "$root/scripts/shrink_breach.py" --bin "$bin" "$bin/fuzz-replay" "$t" "$file" "$out") \
                || die "the breach could not be shrunk" ;;
    esac
    printf '%s\n' "$text" >"$out.desc"
    echo "$out ($(wc -c <"$out") bytes): $text"
}

case ${1:-} in
    corpus) shift; run_corpus "$@" ;;
    case) shift; run_case "$@" ;;
    report) shift; pick_targets "$@"; report ;;
    -h|--help) sed -n '2,21p' "$0" | sed 's/^# \{0,1\}//' ;;
    ''|*[!0-9]*) run_fuzz 180 "$@" ;;
    *) seconds=$1; shift; run_fuzz "$seconds" "$@" ;;
esac
