#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The "synthesizer" behind the test's speech-dispatcher module: it records
# what it is given to say and takes as long as a voice would to say it.
#
#   speak.sh LOG RATE TEXT
#
# Appends a "start" line to LOG (the module process's id, the time, the
# spoken length it will take in milliseconds, TEXT), waits that long, then
# appends an "end" line. speech-dispatcher kills the whole process group
# when the speech is cancelled, so an utterance without its "end" was cut
# off.
#
# The length is estimated from the text alone, fitted to what espeak-ng,
# Debian's default voice, takes for German at the rate Orca asks for by
# default (Orca's 50 is speech-dispatcher's 2, 176 words a minute for
# espeak-ng): 0.38 s, plus 1/18 s for each character, plus 0.23 s for
# each pause mark (, . : ; ! ?). Over the program's texts and Orca's role
# names this came within 0.3 s of espeak-ng's own length (17.3 s for the
# board's key help, 3.6 s for "Kreis auf Feld 5, mittlere Zeile, mittlere
# Spalte"). Other rates scale it as speech-dispatcher's espeak-ng module
# maps them: 80, 170 and 449 words a minute at -100, 0 and 100.
set -u
log=$1 rate=${2%%[.,]*} text=$3
[[ $rate =~ ^-?[0-9]+$ ]] || rate=2
marks=${text//[^,.:;!?]/}
ms=$((380 + ${#text} * 1000 / 18 + ${#marks} * 230))
if ((rate < 0)); then
  wpm=$((80 + 90 * (rate + 100) / 100))
else
  wpm=$((170 + 279 * rate / 100))
fi
ms=$((ms * 176 / wpm))
# One line for each utterance, whatever it holds.
line=${text//$'\n'/ }
line=${line//$'\t'/ }
printf 'start\t%s\t%s\t%s\t%s\n' "$PPID" "$EPOCHREALTIME" "$ms" "$line" >>"$log"
sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
printf 'end\t%s\t%s\n' "$PPID" "$EPOCHREALTIME" >>"$log"
