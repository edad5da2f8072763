#!/usr/bin/env bash
# The spring card, normal attack 3, the summer card and normal attack 4 on Hard, the busiest
# (tests/e2e/spring-summer.bash); made again up to the summer card's busy stretch, it traces
# the same bytes.
source "$(dirname "$0")/spring-summer.bash"
run hard 2
run hard-again 2 $((busy + 1))
head -n $((busy + 1)) "$out/hard.jsonl" | cmp - "$out/hard-again.jsonl" || fail "two Hard runs with the same seed traced differently"
check_run hard 2
echo "battle spring and summer, Hard: ok"
