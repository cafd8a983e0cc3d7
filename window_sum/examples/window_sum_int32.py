#!/usr/bin/env python3
"""A deliberately wrong window-sum, for trying solver-stress: it keeps every sum in
signed 32-bit arithmetic, as a C or C++ solution that adds into an int would, and so
goes wrong once a sum passes 2147483647. Otherwise it follows window-sum's rule: the
total, the bottom window (the values <= W) and, for each distinct value v with
v + W <= L, the window after v.

    solver-stress window-sum 'python3 window_sum/examples/window_sum_int32.py'
"""
import bisect
import sys


def int32(x):
    """What a signed 32-bit int holds after x: the low 32 bits, read with their sign."""
    return (x + 2**31) % 2**32 - 2**31


def main():
    tokens = sys.stdin.read().split()
    n, limit, width = int(tokens[0]), int(tokens[1]), int(tokens[2])
    values = sorted(int(t) for t in tokens[3:3 + n])
    prefix = [0]
    for v in values:
        prefix.append(int32(prefix[-1] + v))   # the fault: the sum wraps at 32 bits
    best = prefix[n]
    for i, v in enumerate(values):
        if v + width > limit:
            break
        if i > 0 and values[i - 1] == v:
            continue
        j = bisect.bisect_right(values, v + width)
        best = min(best, int32(prefix[j] - prefix[i + 1]))
    best = min(best, prefix[bisect.bisect_right(values, width)])
    print(best)


main()
