#!/usr/bin/env bash
# The autumn card, normal attack 5 and the winter card on Hard, each from its own start
# (tests/e2e/autumn-winter.bash).
source "$(dirname "$0")/autumn-winter.bash"
play_cards 2
echo "battle autumn and winter, Hard: ok"
