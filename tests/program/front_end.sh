# The script lines of the walk through the front end, shared by the whole-program tests, the
# package test and the screenshots of the software-centre entry. Sourced; defines functions only.

# front_to_profile [Y]: the script lines from the language menu (its button at height Y, 240 by
# default: the only one when the other languages are removed; 224 is English of two) through the
# logo splash and the start screen's START to the profile screen's first row (CREATE, or the
# first profile listed). Each screen waits for its input, so later lines need only come after
# frame 32.
front_to_profile() {
    cat <<SCRIPT
1 move 320 ${1:-240}
2 press 1
3 release 1
10 press 1
11 release 1
20 move 114 328
21 press 1
22 release 1
30 move 320 116
31 press 1
32 release 1
SCRIPT
}

# name_and_choose NAME: after front_to_profile's CREATE, the name typed and Enter, then the new
# name (now the first row) chosen.
name_and_choose() {
    cat <<SCRIPT
40 text $1
41 key 13 down
42 key 13 up
60 move 320 116
61 press 1
62 release 1
SCRIPT
}
