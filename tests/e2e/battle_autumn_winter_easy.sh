#!/usr/bin/env bash
# The autumn card, normal attack 5 and the winter card on Easy, each from its own start
# (tests/e2e/autumn-winter.bash).
source "$(dirname "$0")/autumn-winter.bash"
play_cards 0
echo "battle autumn and winter, Easy: ok"
