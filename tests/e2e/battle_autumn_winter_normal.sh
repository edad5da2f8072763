#!/usr/bin/env bash
# The autumn card, normal attack 5 and the winter card on Normal, each from its own start
# (tests/e2e/autumn-winter.bash).
source "$(dirname "$0")/autumn-winter.bash"
play_cards 1
echo "battle autumn and winter, Normal: ok"
