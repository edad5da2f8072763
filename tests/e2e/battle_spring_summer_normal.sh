#!/usr/bin/env bash
# The spring card, normal attack 3, the summer card and normal attack 4 on Normal, each from its
# own start (tests/e2e/spring-summer.bash).
source "$(dirname "$0")/spring-summer.bash"
play_cards 1
echo "battle spring and summer, Normal: ok"
